import { describe, expect, it } from "vitest";
import type { EnvironmentMember, MemberUser } from "./members-api";
import { matchesQuery, shareLists } from "./share-entries";

const person = (id: number, name: string): MemberUser => ({ id, name, email: `${id}@x.test` });
const row = (id: number, name: string, role: string, implicit?: boolean): EnvironmentMember => ({ id, role_environment: role, user: person(id, name), ...(implicit ? { implicit } : {}) });
const company = [person(1, "Olívia"), person(2, "João"), person(3, "Ana"), person(4, "Bruno")];

describe("share lists", () => {
  it("lists every company member of a public environment, the ones without membership as implicit editors", () => {
    const lists = shareLists([row(1, "Olívia", "owner"), row(4, "Bruno", "view"), row(2, "João", "edit", true)], company, "public", 1);
    expect(lists.members.map((m) => [m.user.name, m.role, m.isImplicit])).toEqual([
      ["Olívia", "owner", false],
      ["Ana", "edit", true],
      ["João", "edit", true],
      ["Bruno", "view", false],
    ]);
    expect(lists.candidates).toEqual([]);
  });

  it("offers the others on a private one and knows a sole owner", () => {
    const lists = shareLists([row(1, "Olívia", "owner"), row(2, "João", "edit")], company, "private", 1);
    expect(lists.candidates.map((c) => c.name)).toEqual(["Ana", "Bruno"]);
    expect(lists.isSoleOwnerLeaving).toBe(true);
    expect(shareLists([row(1, "Olívia", "owner"), row(2, "João", "owner")], company, "private", 1).isSoleOwnerLeaving).toBe(false);
  });

  it("matches without accents or case, on name or e-mail", () => {
    expect(matchesQuery("joao", "João")).toBe(true);
    expect(matchesQuery("ACAO", "Ação")).toBe(true);
    expect(matchesQuery("x.test", "Ana", "3@x.test")).toBe(true);
    expect(matchesQuery("zé", "Ana")).toBe(false);
  });
});
