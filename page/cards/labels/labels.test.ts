import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";

/** Walks a cached copy (loose JSON) by path. */
const at = (v: unknown, ...path: (string | number)[]) => path.reduce<unknown>((o, k) => (o as Record<string | number, unknown>)[k], v) as LabelCardActive[];
import { cachedPlacements, writePlacements } from "./label-caches";
import {
  LABEL_PALETTE,
  capitalise,
  chipsToShow,
  decideEnter,
  dedupePlacements,
  isDrawable,
  placementOfLabel,
  randomPaletteColor,
  type LabelCard,
  type LabelCardActive,
} from "./label-records";

const placed = (id: number, labelId: number | undefined, name: string | null = `L${labelId}`, color: string | null = "#d32f2f"): LabelCardActive => ({
  id,
  ...(labelId !== undefined ? { label_card_id: labelId } : {}),
  label_card: { ...(labelId !== undefined ? { id: labelId } : {}), name, color },
  active: 1,
});
const label = (id: number, name: string): LabelCard => ({ id, name, color: "#1976d2", sort: 0 });

describe("which placements are drawn", () => {
  it.each([
    ["name and colour", placed(1, 1, "Bug", "#d32f2f"), true],
    ["upper-case hex", placed(1, 1, "Bug", "#D32F2F"), true],
    ["no name", placed(1, 1, null), false],
    ["a blank name", placed(1, 1, "   "), false],
    ["no colour", placed(1, 1, "Bug", null), false],
    ["a colour word", placed(1, 1, "Bug", "red"), false],
    ["a short hex", placed(1, 1, "Bug", "#d32"), false],
  ])("%s", (_case, p, drawn) => {
    expect(isDrawable(p)).toBe(drawn);
  });
});

describe("at most N chips", () => {
  const five = [1, 2, 3, 4, 5].map((n) => placed(n, n));
  it.each([
    [five, 3, 3, 2],
    [five, 5, 5, 0],
    [five, 10, 5, 0],
    [five, 0, 0, 5],
    // the same label twice and an undrawable one count once and not at all
    [[placed(1, 7), placed(2, 7), placed(3, 8, null), placed(4, 9)], 1, 1, 1],
  ])("%#", (list, max, shown, more) => {
    const chips = chipsToShow(list, max);
    expect([chips.shown.length, chips.more]).toEqual([shown, more]);
  });
});

describe("one placement per label", () => {
  it("keeps the first of each label and every placement without one", () => {
    const list = [placed(1, 5), placed(2, 5), placed(3, undefined, "x"), placed(4, undefined, "y"), placed(5, 6)];
    expect(dedupePlacements(list).map((p) => p.id)).toEqual([1, 3, 4, 5]);
  });
});

describe("toggling a picker row", () => {
  it.each([
    ["placed by id", label(5, "Bug"), [placed(10, 5)], 10],
    ["placed by name, another case and spaces", label(5, "Bug"), [placed(11, 99, " bUG ")], 11],
    ["an optimistic label id does not match by id", label(-3, "Novo"), [placed(12, -3, "Outro")], undefined],
    ["undrawable placements still count", label(5, "Bug"), [placed(13, 5, null, null)], 13],
    ["not placed", label(5, "Bug"), [placed(14, 6, "Melhoria")], undefined],
  ])("%s", (_case, l, list, placementId) => {
    expect(placementOfLabel(l, list)?.id).toBe(placementId);
  });
});

describe("Enter in the search field", () => {
  const labels = [label(1, "Bug"), label(2, "Melhoria"), label(3, "Cliente VIP")];
  it.each([
    ["", { kind: "nothing" }],
    ["   ", { kind: "nothing" }],
    ["BUG", { kind: "activate", label: labels[0] }],
    ["  melhoria ", { kind: "activate", label: labels[1] }],
    ["cliente", { kind: "highlighted" }],
    ["  Urgente ", { kind: "create", text: "Urgente" }],
  ])("%j", (typed, decision) => {
    expect(decideEnter(typed, labels)).toEqual(decision);
  });
});

describe("colours and names", () => {
  it.each([
    [0, "#d32f2f"],
    [0.124, "#d32f2f"],
    [0.125, "#757575"],
    [0.999999, "#c2185b"],
  ])("random %d picks %s", (r, color) => {
    expect(randomPaletteColor(() => r)).toBe(color);
    expect(LABEL_PALETTE).toContain(color);
  });
  it.each([
    ["bug", "Bug"],
    ["égua", "Égua"],
    ["", ""],
  ])("capitalise %j", (name, shown) => {
    expect(capitalise(name)).toBe(shown);
  });
});

describe("writing a change into the cached copies", () => {
  const card = (labels: LabelCardActive[]) => ({ id: 42, title: "T", label_cards_active: labels });
  function seeded() {
    const client = new QueryClient();
    client.setQueryData(["environment-board", 1], { pipelines: [{ id: 9, cards: [{ id: 500, card_id: 42, card: card([placed(1, 5), placed(2, 5)]) }] }] });
    client.setQueryData(["cardDataV2", "u-42"], { card: card([placed(1, 5)]) });
    client.setQueryData(["list-rows", 1], { pages: [{ data: [{ id: 9, cards: [card([])] }] }] });
    client.setQueryData(["subtasks", 7], { pages: [[card([])]] });
    return client;
  }
  it.each([
    ["nested", ["list-rows", 1], (d: unknown) => at(d, "pages", 0, "data", 0, "cards", 0, "label_cards_active")],
    ["flat", ["subtasks", 7], (d: unknown) => at(d, "pages", 0, 0, "label_cards_active")],
  ] as const)("a %s target, the boards and the details, without repeats", (shape, key, pick) => {
    const client = seeded();
    writePlacements(client, [key], shape, 42, (list) => [...list, placed(3, 6)]);
    const board = at(client.getQueryData(["environment-board", 1]), "pipelines", 0, "cards", 0, "card", "label_cards_active");
    expect(board.map((p) => p.label_card_id)).toEqual([5, 6]);
    expect(at(client.getQueryData(["cardDataV2", "u-42"]), "card", "label_cards_active").map((p) => p.id)).toEqual([1, 3]);
    expect(pick(client.getQueryData(key)).map((p) => p.id)).toEqual([3]);
    expect(cachedPlacements(client, 42)?.map((p) => p.id)).toEqual([1, 3]);
  });
  it("leaves other cards and the board entry's own id alone", () => {
    const client = seeded();
    // 500 is the placement's id in the column, not a card
    writePlacements(client, [], "nested", 500, () => [placed(9, 9)]);
    expect(at(client.getQueryData(["environment-board", 1]), "pipelines", 0, "cards", 0, "card", "label_cards_active")).toHaveLength(2);
  });
});
