import { describe, expect, it } from "vitest";
import { cardPermissions, getPrivateTaskRole, isPrivateTask, roleCapabilities } from "./rights";

const caps = (canView: boolean, canComment: boolean, canEditContent: boolean) => ({ canView, canComment, canEditContent });

describe("role → rights", () => {
  it.each([
    ["edit_content", caps(true, true, true)],
    [" Edit_Content ", caps(true, true, true)],
    ["comment", caps(true, true, false)],
    ["COMMENT", caps(true, true, false)],
    ["view", caps(true, false, false)],
    // anything else grants the least, never everything
    ["admin", caps(true, false, false)],
    ["owner", caps(true, false, false)],
    ["", caps(true, false, false)],
    [null, caps(true, false, false)],
    [undefined, caps(true, false, false)],
    [42, caps(true, false, false)],
  ])("%j", (role, expected) => {
    expect(roleCapabilities(role)).toEqual(expected);
  });
});

const ME = 7;
const privateCard = (extra: Record<string, unknown> = {}) => ({ private: 1, card_pivots: [], user_id: 1, responsable: [], ...extra });

describe("private tasks", () => {
  it.each([
    ["private 1, no pivots", { private: 1, card_pivots: [] }, true],
    ["private true, no pivot data at all", { private: true }, true],
    ["private 1 with one pivot", { private: 1, card_pivots: [{ environment_id: 3 }] }, false],
    ["filtered list empty wins over the whole list", { private: 1, card_pivots: [{ environment_id: 3 }], card_pivots_filtered: [] }, true],
    ["not private", { private: 0, card_pivots: [] }, false],
  ])("%s", (_case, card, expected) => {
    expect(isPrivateTask(card)).toBe(expected);
  });

  it.each([
    ["my_role comment, even for the creator", privateCard({ my_role: "comment", user_id: ME }), caps(true, true, false)],
    ["the creator without my_role", privateCard({ user_id: ME }), caps(true, true, true)],
    ["a responsible with edit_content", privateCard({ responsable: [{ user: { id: ME }, role: "edit_content" }] }), caps(true, true, true)],
    ["a responsible known by user_id with view", privateCard({ responsable: [{ user_id: ME, role: "view" }] }), caps(true, false, false)],
    ["a responsible with a role outside the three", privateCard({ responsable: [{ id: ME, role: "superuser" }] }), caps(true, false, false)],
    ["a responsible with no role", privateCard({ responsable: [{ id: ME }] }), caps(true, false, false)],
    ["not among the responsibles", privateCard({ responsable: [{ id: 99, role: "edit_content" }] }), caps(true, false, false)],
    ["a card on boards (rights come from the environment)", { private: 1, card_pivots: [{ environment_id: 3 }] }, caps(true, true, true)],
  ])("%s", (_case, card, expected) => {
    expect(getPrivateTaskRole(card, ME)).toEqual(expected);
  });
});

describe("card permissions", () => {
  const pivot = (environment_id: number, role?: string, home = 0) => ({
    environment_id,
    default_environment: home,
    ...(role ? { environment: { id: environment_id, user_permission: { role_environment: role } } } : {}),
  });
  it.each([
    ["the window's pivot role", [pivot(1, "view", 1), pivot(2, "edit")], 2, "view", { canEditContent: true, canComment: true, originEnvironmentId: 1 }],
    ["the origin pivot's role when the window holds none", [pivot(1, "comment", 1)], 5, "owner", { canEditContent: false, canComment: true, originEnvironmentId: 1 }],
    ["the current environment without a card role", [pivot(4)], 4, "edit", { canEditContent: true, canComment: true, originEnvironmentId: 4 }],
    ["nothing known grants nothing", [pivot(4)], 4, undefined, { canEditContent: false, canComment: false, originEnvironmentId: 4 }],
  ])("%s", (_case, pivots, windowEnvironmentId, windowRole, expected) => {
    const p = cardPermissions({ private: 0, card_pivots: pivots }, { userId: ME, windowEnvironmentId, windowRole });
    expect(p).toMatchObject(expected);
    expect(p.environmentIds).toEqual([...new Set(pivots.map((x) => x.environment_id))]);
  });

  it("a private task reads the person's role, not the window's", () => {
    const card = privateCard({ responsable: [{ id: ME, role: "comment" }] });
    expect(cardPermissions(card, { userId: ME, windowEnvironmentId: 1, windowRole: "owner" })).toMatchObject({
      isPrivate: true,
      canEditContent: false,
      canComment: true,
      isInWindowEnvironment: false,
    });
  });
});
