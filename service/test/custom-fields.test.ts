import { describe, expect, it } from "vitest";
import { DEMO, companyHeaders as scope, pushSocketsEachTest, signInEachTest, sqlOf, useTestServer } from "./support.js";
import { demoFieldCards } from "../src/db/seed-custom-fields.js";

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner", "manager", "member"]);
const { db, one } = sqlOf(t);
const { socketOn } = pushSocketsEachTest(t);

const as = (who: keyof typeof tokens, body?: unknown) => ({ token: tokens[who], headers: scope, ...(body !== undefined ? { body } : {}) });
const envId = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
const product = () => envId(DEMO.environments.product.uuid);
const field = (type: string) => one<{ id: number }>("SELECT id FROM input_cards WHERE environment_id = ? AND type = ?", product(), type).id;
/** The two cards with the demo values first, then the board's other cards by id. */
const tasks = () => {
  const demo = demoFieldCards(db(), product());
  const rest = db()
    .prepare("SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL AND c.deleted_at IS NULL ORDER BY c.id")
    .all(product()) as { id: number; uuid: string }[];
  return [...demo, ...rest.filter((card) => !demo.some((d) => d.id === card.id))];
};
const contentOf = (card: number, input: number) => one<{ id: number; read_only: number } | undefined>("SELECT id, read_only FROM content_inputs WHERE card_id = ? AND input_card_id = ?", card, input);
const setMemberRole = (role: string) =>
  db().prepare("UPDATE environment_members SET role_environment = ? WHERE environment_id = ? AND user_id = ?").run(role, product(), ids.member);

/** A file attached to the card's file field, written straight into the database. */
const attachedFile = (card: number) =>
  Number(
    db()
      .prepare("INSERT INTO input_files (card_id, input_card_id, path, name, extension, mime, size_bytes, created_at) VALUES (?, ?, ?, 'a.pdf', 'pdf', 'application/pdf', 4, '2026-01-01 00:00:00')")
      .run(card, field("file"), `files/test/${card}-${Date.now()}.pdf`).lastInsertRowid,
  );

/** A multipart post of one file. */
async function upload(token: string, name: string, bytes: Uint8Array<ArrayBuffer>) {
  const form = new FormData();
  form.append("file", new Blob([bytes]), name);
  const answer = await fetch(`${t.url}/api/inputs/upload-file`, { method: "POST", headers: { Authorization: `Bearer ${token}`, ...scope }, body: form });
  return { status: answer.status, body: (await answer.json()) as any };
}

describe("custom fields", () => {
  it("the demo board carries one field of each of the nine types, and its first card's values reach the card answers", async () => {
    const list = await t.call("GET", `/api/inputs/${product()}`, as("member"));
    expect(list.status).toBe(200);
    expect(list.body.inputs.map((i: { type: string }) => i.type).sort()).toEqual(
      ["currency", "date", "datetime-local", "file", "link", "number", "relation", "select", "text"],
    );
    const details = await t.call("GET", `/api/card/${tasks()[0]!.uuid}`, as("member"));
    expect(details.body.environment_inputs).toHaveLength(9);
    const select = details.body.card.inputs.find((i: { type: string }) => i.type === "select");
    expect(select).toMatchObject({ value: "Construção", color: "#16a34a", content: "null" });
    expect(details.body.card.inputs.find((i: { type: string }) => i.type === "relation").value).toBeTruthy();
  });

  it("refuses every write to the roles comment and view", async () => {
    const [first] = tasks();
    const text = field("text");
    const select = field("select");
    const option = one<{ id: number }>("SELECT id FROM option_selects WHERE input_card_id = ? LIMIT 1", select).id;
    const content = contentOf(first!.id, text)!.id;
    const writes: [string, string, unknown?][] = [
      ["POST", "/api/environment/input", { name: "Novo", type: "text", environment_id: product() }],
      ["PUT", `/api/environment/input/${text}`, { name: "Outro", type: "text" }],
      ["DELETE", `/api/environment/input/${text}`],
      ["POST", `/api/inputs/hidden-input/${text}`, { hide: 1, view_option: "BOTH" }],
      ["POST", "/api/option-select", { content: "Nova", input_card_id: select, color: "#123456" }],
      ["PUT", `/api/option-select/${option}`, { content: "Outra", color: "#123456" }],
      ["DELETE", `/api/option-select/${option}`],
      ["PUT", "/api/inputs/add-content", { content: "x", input_card_id: text, card_id: first!.id, content_id: content }],
      ["DELETE", `/api/inputs/delete-content/${content}`],
      ["POST", "/api/input/upload-data-file", { path: "files/x/y.pdf", name: "y.pdf", input_card_id: field("file"), uuid_card: first!.uuid }],
      ["POST", "/api/show-input-task", { environment_id: product(), input_card_id: text }],
      ["DELETE", `/api/show-input-task/delete?input_card_id=${text}&environment_id=${product()}`],
      ["DELETE", `/api/inputs/delete-data-file/${attachedFile(first!.id)}`],
    ];
    for (const role of ["comment", "view"]) {
      setMemberRole(role);
      for (const [method, path, body] of writes) {
        const answer = await t.call(method, path, as("member", body));
        expect({ role, method, path, status: answer.status }).toEqual({ role, method, path, status: 403 });
      }
    }
    setMemberRole("edit");
    expect((await t.call("PUT", "/api/inputs/add-content", as("member", { content: "Loja Sol", input_card_id: text, card_id: first!.id, content_id: content }))).status).toBe(200);
  });

  it("a read-only value is refused to everyone, the owner too", async () => {
    const second = tasks()[1]!;
    const locked = contentOf(second.id, field("text"))!;
    expect(locked.read_only).toBe(1);
    const change = await t.call("PUT", "/api/inputs/add-content", as("owner", { content: "outro", input_card_id: field("text"), card_id: second.id, content_id: locked.id }));
    expect(change.status).toBe(422);
    expect((await t.call("DELETE", `/api/inputs/delete-content/${locked.id}`, as("owner"))).status).toBe(422);
    const read = await t.call("GET", `/api/inputs/find-by-card-id/${second.id}`, as("owner"));
    expect(read.body.content[0]).toMatchObject({ content: "Contrato assinado", read_only: true });
  });

  it("a relation names only cards the caller can see; select and relation values keep the content null", async () => {
    const first = tasks()[0]!;
    const relation = field("relation");
    const finance = one<{ id: number }>("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? LIMIT 1", envId(DEMO.environments.finance.uuid)).id;
    const hidden = await t.call("PUT", "/api/inputs/add-content", as("manager", { content: "x", input_card_id: relation, card_id: first.id, content_id: 0, relation_card_id: finance }));
    expect(hidden.status).toBe(422);
    const own = tasks()[2]!;
    const seen = await t.call("PUT", "/api/inputs/add-content", as("manager", { content: "x", input_card_id: relation, card_id: own.id, content_id: 0, relation_card_id: first.id }));
    expect(seen.status).toBe(200);
    expect(seen.body.content.find((c: { input_card_id: number }) => c.input_card_id === relation)).toMatchObject({ content: "null", relation_card_id: first.id });
    // a field of another board is refused
    const foreign = await t.call("POST", "/api/environment/input", as("owner", { name: "Outro", type: "text", environment_id: envId(DEMO.environments.marketing.uuid) }));
    expect(foreign.status).toBe(200);
    const other = await t.call("PUT", "/api/inputs/add-content", as("owner", { content: "x", input_card_id: foreign.body.input.id, card_id: first.id, content_id: 0 }));
    expect(other.status).toBe(422);
  });

  it("names a related card by its title only to readers who may see it, and never on the board's channel", async () => {
    const first = tasks()[0]!;
    const relation = field("relation");
    const finance = one<{ id: number; title: string }>(
      "SELECT c.id, c.title FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.deleted_at IS NULL LIMIT 1",
      envId(DEMO.environments.finance.uuid),
    );
    const channel = `private-dev.enterprise.${one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id}.environment.${product()}`;
    const listener = await socketOn(tokens.manager, channel);
    const content = contentOf(first.id, relation)?.id ?? 0;
    const write = await t.call("PUT", "/api/inputs/add-content", as("owner", { content: "null", input_card_id: relation, card_id: first.id, content_id: content, relation_card_id: finance.id }));
    expect(write.status).toBe(200);
    // the writer sees the card, so the answer names it
    expect(write.body.content.find((c: { input_card_id: number }) => c.input_card_id === relation).relation_card).toMatchObject({ title: finance.title });

    const valueIn = (answer: { body: any }) => answer.body.card.inputs.find((i: { input_card_id: number }) => i.input_card_id === relation);
    const readers = [
      ["owner", { value: finance.title, relation_card_id: finance.id, relation_card: { title: finance.title } }],
      ["manager", { value: null, relation_card_id: finance.id, relation_card: null }],
    ] as const;
    for (const [who, expected] of readers) {
      const details = await t.call("GET", `/api/card/${first.uuid}`, as(who));
      expect({ who, value: valueIn(details) }).toMatchObject({ who, value: expected });
      const own = details.body.content_inputs.find((c: { input_card_id: number }) => c.input_card_id === relation);
      expect({ who, relation_card: own.relation_card, id: own.relation_card_id }).toEqual({ who, relation_card: expected.relation_card && { id: finance.id, title: finance.title, uuid: expect.any(String) }, id: finance.id });
      const values = await t.call("GET", `/api/inputs/find-by-card-id/${first.id}`, as(who));
      expect(values.body.content.find((c: { input_card_id: number }) => c.input_card_id === relation).relation_card?.title ?? null).toBe(expected.relation_card?.title ?? null);
      const board = await t.call("GET", `/api/environment/${product()}/board`, as(who));
      const tile = board.body.pipelines.flatMap((p: any) => p.cards.data).find((e: any) => e.card.id === first.id);
      expect({ who, value: tile.card.inputs.find((i: { input_card_id: number }) => i.input_card_id === relation).value }).toEqual({ who, value: expected.value });
    }

    // the board's channel reaches members who may not see the related card: the id only
    const pushed = await listener.next((m) => m.event === "card.updated" && m.data?.card_id === first.id);
    const entry = pushed.data.card.card.inputs.find((i: { input_card_id: number }) => i.input_card_id === relation);
    expect(entry).toMatchObject({ relation_card_id: finance.id, relation_card: null, value: null });
    expect(JSON.stringify(pushed.data)).not.toContain(finance.title);
  });

  it("a file is typed by its bytes, attached once by its uploader, readable by address and deleted with its object", async () => {
    const first = tasks()[0]!;
    const pdf = new TextEncoder().encode("%PDF-1.4\n% demo\n");
    const stored = await upload(tokens.member, "foto.png", pdf);
    expect(stored.status).toBe(200);
    expect(stored.body.file).toMatchObject({ name: "foto.png", extension: "png" });
    expect(stored.body.file.path).toMatch(/^files\/[0-9a-f-]{36}\/foto\.png$/);
    const attach = { ...stored.body.file, input_card_id: field("file"), content_inputs_id: 0, uuid_card: first.uuid, file_size_bytes: pdf.length };
    // someone else's upload is not theirs to attach
    expect((await t.call("POST", "/api/input/upload-data-file", as("manager", attach))).status).toBe(404);
    const attached = await t.call("POST", "/api/input/upload-data-file", as("member", attach));
    expect(attached.status).toBe(200);
    expect(attached.body.file).toMatchObject({ type: "application/pdf", name: "foto.png" });
    expect((await t.call("POST", "/api/input/upload-data-file", as("member", attach))).status).toBe(409);
    const served = await fetch(attached.body.file.url);
    expect(served.headers.get("content-type")).toBe("application/pdf");
    const removed = await t.call("DELETE", `/api/inputs/delete-data-file/${attached.body.upload_files_id}`, as("member"));
    expect(removed.status).toBe(200);
    expect(removed.body.files).toEqual([]);
    expect(t.server.services.storage.objects.objectSize(stored.body.file.path)).toBeUndefined();
  });

  it("refuses a form file above 50 MiB and keeps nothing of it", async () => {
    const big = new Uint8Array(50 * 1024 * 1024 + 1);
    const answer = await upload(tokens.member, "grande.bin", big);
    expect(answer.status).toBe(413);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM uploads WHERE original_name = 'grande.bin'").n).toBe(0);
  });
});
