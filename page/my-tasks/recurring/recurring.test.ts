import { describe, expect, it } from "vitest";
import type { RecurringEntry } from "../../cards";
import { mayManage, recurringRowOf, recurringRows, shownPeople } from "./recurring-items";

const card = (fields: Record<string, unknown>) =>
  ({ id: 5, type: "card", uuid: "r-5", title: "Relatório mensal de vendas", recurrent: true, recurrent_info: { type: { frequency: "weekly", interval: 1 }, environment_id: 7, created_by: 9 }, responsable: [], ...fields }) as unknown as RecurringEntry;
const person = (id: number, name: string) => ({ user_id: id, user: { id, name } });
const member = (id: number) => (id === 9 ? { id: 9, name: "Criadora" } : undefined);

describe("recurring rows", () => {
  it("tells templates from cards and paused from active", () => {
    expect(recurringRowOf(card({ id: 3, type: "model", recurrent: false }))).toMatchObject({ type: "model", active: false, environmentId: 7 });
    expect(recurringRowOf(card({}))).toMatchObject({ type: "card", active: true });
  });

  it("lists only the user's own, none while the user is unknown, every word of the search in the title", () => {
    const cards = [card({ responsable: [person(1, "Ana")] }), card({ id: 6, title: "Relatório anual", responsable: [person(1, "Ana")] }), card({ id: 7, responsable: [person(2, "Bia")] })];
    expect(recurringRows(cards, { mineOnly: null, search: "" })).toBeNull();
    expect(recurringRows(cards, { mineOnly: 1, search: "" })!.map((r) => r.id)).toEqual([5, 6]);
    expect(recurringRows(cards, { mineOnly: 1, search: "relatório mensal" })!.map((r) => r.id)).toEqual([5]);
    expect(recurringRows(cards, { environmentId: 7, search: "" })!.map((r) => r.id)).toEqual([5, 6, 7]);
  });

  it.each([
    ["two people, the user among them", [person(1, "Ana"), person(2, "Bia")], 1, [1, 2]],
    ["two people, the user not among them", [person(2, "Bia"), person(3, "Caio")], 1, [2]],
    ["the user alone", [person(1, "Ana")], 1, [1]],
    ["nobody: the rule's creator", [], 1, [9]],
  ])("%s shows %j", (_name, people, userId, shown) => {
    expect(shownPeople(recurringRowOf(card({ responsable: people }))!, userId, member).map((p) => p.id)).toEqual(shown);
  });

  it.each([
    ["the user's own with only edit", [person(1, "Ana"), person(2, "Bia")], "edit", 1, true],
    ["someone else's with edit", [person(2, "Bia")], "edit", 1, false],
    ["someone else's with complete access", [person(2, "Bia")], "complete_access", 1, true],
    ["nobody responsible, the user created it", [], "view", 9, true],
    ["nobody responsible, created by another", [], "view", 1, false],
  ])("%s: menu %s", (_name, people, role, userId, offered) => {
    expect(mayManage(recurringRowOf(card({ responsable: people }))!, userId, () => role, member)).toBe(offered);
  });
});
