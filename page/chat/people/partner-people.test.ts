import { describe, expect, it } from "vitest";
import type { ConnectionSharedUser, EnterpriseConnection } from "../../connections";
import { partnerPeople } from "./partner-people";

const connection = (uuid: string, name: string): EnterpriseConnection => ({ uuid, partner_enterprise: { name, photo: null, color: "#b45309" }, shared_users_count: { by_us: 0, by_them: 0 } });
const shared = (id: number, name: string, mine = false): ConnectionSharedUser => ({ id: id * 10, user: { id, name, email: `${id}@x.test` }, is_from_my_enterprise: mine });

describe("partner people", () => {
  it("keeps the partners' people with their company, skips the company's own and repeats", () => {
    const people = partnerPeople(
      [connection("a", "Parceira"), connection("b", "Outra")],
      [[shared(1, "Dono da Demo", true), shared(2, "Paula"), shared(3, " ")], [shared(2, "Paula")]],
    );
    expect(people).toEqual([
      { id: 2, name: "Paula", email: "2@x.test", photo: null, origin_enterprise: { name: "Parceira", photo: null, color: "#b45309" } },
      { id: 3, name: "3@x.test", email: "3@x.test", photo: null, origin_enterprise: { name: "Parceira", photo: null, color: "#b45309" } },
    ]);
  });

  it("lists nobody while a connection's people are still loading", () => {
    expect(partnerPeople([connection("a", "Parceira")], [undefined])).toEqual([]);
  });
});
