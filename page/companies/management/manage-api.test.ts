import { describe, expect, it } from "vitest";
import { nextManagePage, parseManagedCompanies } from "./manage-api";
import { canManageTeam, manageTabOf } from "./manage-tabs";

const company = (n: number) => ({ id: n, uuid: `00000000-0000-4000-8000-00000000000${n}`, name: `Empresa ${n}` });
const page = (data: unknown[], current: number, last: number, total = data.length) => ({ data, current_page: current, last_page: last, total });

describe("the company lists", () => {
  it("counts plain lists by length and paged ones by total", () => {
    const lists = parseManagedCompanies({
      data: {
        enterprises: page([company(1), company(2), company(3)], 1, 2, 5),
        enterprises_pending: page([], 1, 1),
        enterprises_to_restore: { data: [company(4)] },
        pending_invites: [{ uuid: "i-1", role: "member", enterprise: { name: "X" } }],
        connection_invites: [],
      },
    });
    expect([lists.enterprises.size, lists.toRestore.size, lists.invites.size, lists.connectionInvites.size]).toEqual([5, 1, 1, 0]);
    expect(lists.invites.items[0]).toEqual({ uuid: "i-1", role: "member", enterprise: { name: "X", photo: null, color: null } });
  });

  it("takes the next page from the first list that has more", () => {
    const first = parseManagedCompanies({
      data: { enterprises: page([company(1), company(2), company(3)], 1, 2, 4), enterprises_pending: page([], 1, 1), pending_invites: [] },
    });
    expect(nextManagePage(first)).toBe(2);
    const last = parseManagedCompanies({ data: { enterprises: page([company(4)], 2, 2, 4), pending_invites: [{ uuid: "x", role: "member" }] } });
    expect(nextManagePage(last)).toBeUndefined();
  });
});

describe("management tabs and roles", () => {
  it.each([
    ["ativos", "ativos"],
    ["foo", "todos"],
    [null, "todos"],
  ])("?tab=%s shows %s", (value, tab) => expect(manageTabOf(value)).toBe(tab));

  it.each([
    ["owner", true],
    ["Manager", true],
    [{ role_name: "gerente" }, true],
    ["membro", false],
    ["member_alt", false],
    [null, false],
  ])("%o manages the team: %s", (role, yes) => expect(canManageTeam(role)).toBe(yes));
});
