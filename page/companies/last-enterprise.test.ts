import { describe, expect, it } from "vitest";
import { lastEnterpriseOf } from "./companies-api";

const U = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

describe("the last company of an answer", () => {
  it.each<[string, unknown, { uuid: string | null; id: number | null }]>([
    ["last_enterprise_uuid first", { last_enterprise_uuid: U, current_enterprise_uuid: "x" }, { uuid: U, id: null }],
    ["a uuid with spaces around it", { current_enterprise_uuid: `  ${U} ` }, { uuid: U, id: null }],
    ["the company record's uuid", { enterprise: { uuid: U } }, { uuid: U, id: null }],
    ["the user's current company as a uuid", { user: { current_enterprise: U } }, { uuid: U, id: null }],
    ["a text that is no uuid is skipped", { last_enterprise_uuid: "not-a-uuid", current_enterprise: U }, { uuid: U, id: null }],
    ["a version-7 uuid is not taken", { last_enterprise_uuid: "8f2c4a6e-1b3d-7e5f-9a7b-0c1d2e3f4a5b" }, { uuid: null, id: null }],
    ["without a uuid, the user's current company id", { user: { current_enterprise: 12 }, current_enterprise: 3 }, { uuid: null, id: 12 }],
    ["an id given as text", { current_enterprise: "4" }, { uuid: null, id: 4 }],
    ["zero or negative ids count as none", { user: { current_enterprise: 0 }, current_enterprise: -2 }, { uuid: null, id: null }],
    ["an empty answer", null, { uuid: null, id: null }],
  ])("%s", (_name, answer, expected) => {
    expect(lastEnterpriseOf(answer)).toMatchObject(expected);
  });

  it("carries an invitation accepted on the way", () => {
    expect(lastEnterpriseOf({ invite_accepted: true, invited_enterprise: { id: 9, uuid: U, name: "Demo" } })).toMatchObject({
      uuid: null,
      invite_accepted: true,
      invited_enterprise: { id: 9, uuid: U, name: "Demo" },
    });
  });
});
