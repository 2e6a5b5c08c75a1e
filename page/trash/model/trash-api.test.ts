import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { deleteTrashItems, fetchTrashList, restoreTrashItems, restoreTrashNotes, trashFailureMessage } from "./trash-api";
import { fetchTrashCounts } from "./trash-queries";
import { parseTrashPage, pickCardPivot, type TrashItem } from "./trash-records";

const server = setupServer();
beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterEach(() => server.resetHandlers());
afterAll(() => server.close());

const page = (extra: Record<string, unknown> = {}) => ({ data: [], current_page: 1, last_page: 1, ...extra });

describe("the list call", () => {
  it.each([
    ["defaults", { page: 1, search: "", from: "", to: "", order: "desc", sortBy: "deleted_at", per_page: 10 }, "page=1&search=&from=&to=&order=desc&sortBy=deleted_at&per_page=10"],
    ["nothing set", {}, "page=1&search=&from=&to="],
    ["responsible, dates, cleared sort", { page: 2, search: "relatorio", responsible: "7", from: "2026-01-01", to: "2026-01-31", order: "", sortBy: "", per_page: 20 }, "page=2&search=relatorio&from=2026-01-01&to=2026-01-31&responsible=7&per_page=20"],
  ])("sends %s as the service reads it", async (_name, params, query) => {
    let asked: URLSearchParams | undefined;
    server.use(
      http.get("*/trash/cards", ({ request }) => {
        asked = new URL(request.url).searchParams;
        return HttpResponse.json(page());
      }),
    );
    await fetchTrashList("cards", params);
    expect([...asked!].sort()).toEqual([...new URLSearchParams(query)].sort());
  });

  it("keeps the rows that parse and the counts the answer sends", () => {
    const parsed = parseTrashPage({ data: [{ id: 3, deleted_at: "x" }, { id: "not a number" }, null], current_page: 1, last_page: 2, total: 8, counts: { cards: 8, notes: null } });
    expect(parsed.data.map((row) => row.id)).toEqual([3]);
    expect(parsed.data[0]).toMatchObject({ title: "", cards_count: 0, card_pivots_filtered: [] });
    expect(parsed).toMatchObject({ current_page: 1, last_page: 2, total: 8, counts: { cards: 8 } });
    expect(parsed.counts).not.toHaveProperty("notes");
  });
});

describe("restore and delete", () => {
  it.each([
    ["restore card", () => restoreTrashItems("card", [1, 2]), "POST", "/trash/restore/card", { itens: [1, 2] }],
    ["restore pipeline", () => restoreTrashItems("pipeline", [3]), "POST", "/trash/restore/pipeline", { itens: [3] }],
    ["restore environment", () => restoreTrashItems("environment", [4]), "POST", "/trash/restore/environment", { itens: [4] }],
    ["restore note", () => restoreTrashNotes([5]), "POST", "/trash/notes/restore", { items: [5] }],
    ["delete note", () => deleteTrashItems("note", [5]), "DELETE", "/trash/note", { itens: [5] }],
    ["delete card", () => deleteTrashItems("card", [1]), "DELETE", "/trash/card", { itens: [1] }],
  ] as const)("%s goes to its route with its body", async (_name, run, method, path, body) => {
    const seen: Array<[string, string, unknown]> = [];
    server.use(
      http.all("*/trash/*", async ({ request }) => {
        seen.push([request.method, new URL(request.url).pathname.replace(/^.*(?=\/trash\/)/, ""), await request.json()]);
        return HttpResponse.json({ message: "Feito." });
      }),
    );
    expect(await run()).toEqual({ message: "Feito." });
    expect(seen).toEqual([[method, path, body]]);
  });

  it("reads the service's reason for a refusal", async () => {
    server.use(
      http.post("*/trash/restore/pipeline", () => HttpResponse.json({ message: "Você não pode." }, { status: 403 })),
      http.post("*/trash/restore/environment", () => HttpResponse.json({ message: "Inválido.", errors: { itens: ["Item não encontrado."] } }, { status: 422 })),
    );
    expect(trashFailureMessage(await restoreTrashItems("pipeline", [1]).catch((e: unknown) => e))).toBe("Você não pode.");
    expect(trashFailureMessage(await restoreTrashItems("environment", [1]).catch((e: unknown) => e))).toBe("Item não encontrado.");
    expect(trashFailureMessage(new Error("offline"))).toBeUndefined();
  });
});

describe("fetchTrashCounts", () => {
  it.each([
    ["one request when the cards answer counts all four", { cards: { total: 9, counts: { cards: 2, pipelines: 3, environments: 4, notes: 5 } } }, { cards: 2, pipelines: 3, environments: 4, notes: 5 }, ["cards"]],
    ["four requests, each list by its total, without counts", { cards: { total: 2 }, pipelines: { total: 3 }, environments: {}, notes: { counts: { notes: 6 } } }, { cards: 2, pipelines: 3, environments: 0, notes: 6 }, ["cards", "environments", "notes", "pipelines"]],
    ["the missing lists only", { cards: { counts: { cards: 1, pipelines: 2 } }, environments: { total: 4 }, notes: { total: 5 } }, { cards: 1, pipelines: 2, environments: 4, notes: 5 }, ["cards", "environments", "notes"]],
  ])("%s", async (_name, answers: Record<string, Record<string, unknown>>, counts, asked) => {
    const lists: string[] = [];
    server.use(
      http.get("*/trash/:list", ({ params, request }) => {
        const query = new URL(request.url).searchParams;
        expect([query.get("page"), query.get("per_page")]).toEqual(["1", "1"]);
        lists.push(String(params.list));
        return HttpResponse.json(page(answers[String(params.list)] ?? {}));
      }),
    );
    expect(await fetchTrashCounts()).toEqual(counts);
    expect(lists.sort()).toEqual(asked);
  });
});

describe("pickCardPivot", () => {
  const pivot = (pipeline_id: number, name: string) => ({ pipeline_id, environment: { name, uuid: null, photo: null, color: null }, column: null });
  const card = (pipeline_id: number | null, pivots: ReturnType<typeof pivot>[]) => ({ pipeline_id, card_pivots_filtered: pivots }) as Pick<TrashItem, "pipeline_id" | "card_pivots_filtered">;
  it.each([
    ["none", card(3, []), undefined],
    ["the only one, whatever its column", card(3, [pivot(9, "A")]), "A"],
    ["the one of the card's column", card(3, [pivot(9, "A"), pivot(3, "B")]), "B"],
    ["the first when none is the card's", card(4, [pivot(9, "A"), pivot(3, "B")]), "A"],
    ["the first without a column", card(null, [pivot(9, "A"), pivot(3, "B")]), "A"],
  ])("%s", (_name, item, name) => {
    expect(pickCardPivot(item)?.environment?.name).toBe(name);
  });
});
