import { describe, expect, it } from "vitest";
import { normalizeEnvironment, unwrapEnvironmentAnswer } from "./environment";
import { isCardHiddenFrom } from "./restricted-cards";

const record = { id: "4", uuid: "u-1", name: "Vendas" };

describe("the environment record", () => {
  it.each<[string, unknown, unknown]>([
    ["an array", [record], 4],
    ["an environment list", { environment: [record] }, 4],
    ["element 0 of an object", { 0: record, environment: { id: 9, uuid: "x", name: "n" } }, 4],
    ["the environment object", { environment: record }, 4],
    ["the record itself", record, 4],
    ["nothing usable", { message: "ok" }, undefined],
  ])("is found in %s", (_shape, answer, id) => {
    expect(unwrapEnvironmentAnswer(answer)?.id).toBe(id);
  });

  it.each<[string, unknown]>([
    ["no id", { uuid: "u", name: "n" }],
    ["an id that is no number", { id: "abc", uuid: "u", name: "n" }],
    ["a blank uuid", { id: 1, uuid: "  ", name: "n" }],
    ["no name", { id: 1, uuid: "u" }],
  ])("is refused with %s", (_what, value) => {
    expect(normalizeEnvironment(value)).toBeNull();
  });

  it("takes the open mode and grid size from the record, the preferences or the membership", () => {
    expect(normalizeEnvironment({ ...record, user_preferences: { card_painel_size: "full" }, user_permission: { annex_grid_size: "G" } })).toMatchObject({
      card_painel_size: "full",
      annex_grid_size: "G",
    });
    expect(normalizeEnvironment({ ...record, card_painel_size: "huge", annex_grid_size: "XL" })).toMatchObject({
      card_painel_size: "sidebar",
      annex_grid_size: null,
    });
  });
});

describe("restricted cards", () => {
  const visible = { restricted: true, allowed_user_ids: [3, "7"] };
  it.each<[string, unknown, unknown, boolean, boolean]>([
    ["a listed id given as text", visible, "7", true, false],
    ["a listed id given as number", visible, 3, true, false],
    ["an id not listed", visible, 8, true, true],
    ["an id given as text that is not listed", visible, "8", true, true],
    ["a user id that is no number", visible, "ana", true, true],
    ["no user id", visible, undefined, true, true],
    ["an unreadable list", { restricted: true, allowed_user_ids: "3,7" }, 3, true, true],
    ["restriction written as 1", { restricted: 1, allowed_user_ids: [] }, 3, true, true],
    ["an unrestricted card", { restricted: false, allowed_user_ids: [] }, 3, true, false],
    ["a viewer with full rights", { restricted: true, allowed_user_ids: [] }, 3, false, false],
  ])("%s", (_case, visibility, userId, restrictedViewer, hidden) => {
    expect(isCardHiddenFrom(visibility as never, userId, restrictedViewer)).toBe(hidden);
  });
});
