import { describe, expect, it } from "vitest";
import type { Card } from "../card-record";
import { placementsOf, referenceEnvironment, splitPlacements } from "../placement/placements";
import { nextDetailOption, showsInDetails, viewOptionIn } from "./field-visibility";
import { shortDate } from "./CardBody";
import { cardEnvironmentIds } from "./card-environments";

describe("field visibility in the details", () => {
  it.each([
    ["BOTH", "CARD"],
    ["CARD", "BOTH"],
    ["NONE", "DETAIL"],
    ["DETAIL", "NONE"],
    [undefined, "BOTH"],
  ] as const)("the switch of %s writes %s (the tile side stays)", (from, to) => {
    expect(nextDetailOption(from)).toBe(to);
  });

  const environment = {
    fields: { native_fields: [{ key: "email", label: "E-mail", view_option: "CARD" as const }], custom_fields: [{ key: "12", label: "Valor", view_option: "NONE" as const }] },
    fields_by_level: { "1": { native_fields: [{ key: "email", label: "E-mail", view_option: "DETAIL" as const }], custom_fields: [] } },
    fields_visibility: [{ field: "phone", view_option: "NONE" as const }],
  };

  it.each([
    ["a task reads the task level", "email", 0, false, "CARD"],
    ["a subtask reads its own level", "email", 1, false, "DETAIL"],
    ["a subtask level without an entry shows", "phone", 1, false, "BOTH"],
    ["the older list answers when the new one has nothing", "phone", 0, false, "NONE"],
    ["custom fields are read from their list", "12", 0, true, "NONE"],
    ["a field set nowhere shows", "due_date", 0, false, "BOTH"],
  ] as const)("%s", (_name, field, level, custom, option) => {
    expect(viewOptionIn(environment, field, level, custom)).toBe(option);
  });

  it("without an environment every field shows; CARD and NONE hide a row from the details", () => {
    expect(viewOptionIn(null, "email", 0, false)).toBe("BOTH");
    expect(["BOTH", "CARD", "DETAIL", "NONE"].map((o) => showsInDetails(o as "BOTH"))).toEqual([true, false, true, false]);
  });
});

describe("placements", () => {
  const pivot = (id: number, environment_id: number, default_environment: number, extra: Record<string, unknown> = {}) => ({
    card_pivot_id: id,
    card_id: 9,
    pipeline_id: id * 10,
    environment_id,
    default_environment,
    ...extra,
  });

  it("the flagged link is the home, the others are shares", () => {
    const card = { id: 9, card_pivots: [pivot(1, 3, 0), pivot(2, 4, 1)] } as Card;
    const entries = placementsOf(card);
    const { home, others } = splitPlacements(card, entries, referenceEnvironment(0, entries));
    expect(home?.id).toBe(2);
    expect(others.map((o) => o.id)).toEqual([1]);
  });

  it("without a flag the reference environment's link is the home", () => {
    const card = { id: 9, card_pivots: [pivot(1, 3, 0), pivot(2, 4, 0)] } as Card;
    const entries = placementsOf(card);
    expect(splitPlacements(card, entries, referenceEnvironment(4, entries)).home?.id).toBe(2);
  });

  it("a card with an environment and no link has one provisional entry; a private task has none", () => {
    expect(placementsOf({ id: 9, environment_id: 4, pipeline_id: 40, card_pivots: [] } as Card)).toEqual([
      { id: -1, environmentId: 4, pipelineId: 40, home: true, showsOnBoard: false },
    ]);
    expect(placementsOf({ id: 9, environment_id: 4, private: true, card_pivots: [] } as Card)).toEqual([]);
  });

  it("a subtask shown on its home board lists that board among its shares too", () => {
    const card = { id: 9, parent_card_id: 5, card_pivots: [pivot(2, 4, 1, { shows_on_board: true }), pivot(1, 3, 0)] } as Card;
    const entries = placementsOf(card);
    expect(splitPlacements(card, entries, 0).others.map((o) => o.id)).toEqual([2, 1]);
  });
});

describe("dates of the panel", () => {
  it.each([
    ["2026-11-08 10:00:00", "08 nov"],
    ["2026-11-08T10:00:00.000000Z", "08 nov"],
    [null, "—"],
    ["não é data", "—"],
  ])("%s shows as %s", (value, shown) => {
    expect(shortDate(value, false).toLowerCase()).toBe(shown);
  });
});

describe("the environments a card shown elsewhere takes its rights from", () => {
  const pivot = (environment_id: number, home = 0) => ({ environment_id, default_environment: home });
  it.each([
    ["its home first, then its other boards", { card_pivots: [pivot(2), pivot(7, 1)] }, null, [7, 2]],
    ["the first board when none is marked home", { card_pivots: [pivot(3), pivot(4)] }, null, [3, 4]],
    ["the card's environment without placements", { environment_id: 6 }, null, [6]],
    ["the details' environment as the last resort", {}, { id: 8 }, [8]],
    ["a card on no board has none", { private: 1 }, null, []],
  ])("%s", (_name, card, environment, ids) => {
    expect(cardEnvironmentIds({ card, environment } as never)).toEqual(ids);
  });

  it("nothing before the card arrives", () => {
    expect(cardEnvironmentIds(undefined)).toEqual([]);
  });
});
