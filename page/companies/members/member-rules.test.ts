import { AxiosError, AxiosHeaders } from "axios";
import { describe, expect, it } from "vitest";
import { arrangeMembers, classifyRemovalFailure, isInvitableEmail, offerableRoles, openInvitations } from "./member-rules";
import type { EnterpriseInvitation, EnterpriseMember } from "./members-api";

const member = (id: number, role: unknown, name = `P${id}`): EnterpriseMember => ({ user: { id, name, role } });

function answered(status: number, data: unknown) {
  const config = { headers: new AxiosHeaders() };
  return new AxiosError("Request failed", String(status), config, null, { status, statusText: "", headers: {}, config, data });
}

describe("member list", () => {
  it("keeps the first entry per person and sorts owner, manager, member, then unknown roles (stable)", () => {
    const arranged = arrangeMembers([member(1, "member", "A"), member(2, "intern"), member(3, "Gerente"), member(1, "owner", "dup"), member(4, { role_name: "OWNER" }), member(5, "member", "B")]);
    expect(arranged.map((m) => [m.user.id, m.user.name])).toEqual([
      [4, "P4"],
      [3, "P3"],
      [1, "A"],
      [5, "B"],
      [2, "P2"],
    ]);
  });

  it("follows only pending and expired invitations", () => {
    const invites = ["pending", "expired", "cancelled", "accepted", "revoked"].map((status) => ({ uuid: status, email: "", role: "member", status }) as EnterpriseInvitation);
    expect(openInvitations(invites).map((i) => i.status)).toEqual(["pending", "expired"]);
  });

  it.each([
    ["owner", ["owner", "manager", "member"]],
    ["manager", ["manager", "member"]],
    ["member", ["member"]],
    [undefined, []],
  ])("a %s may offer %j", (role, roles) => {
    expect(offerableRoles(role)).toEqual(roles);
  });

  it.each([
    ["ana@empresa.com", true],
    ["  ana@empresa.com.br ", true],
    ["ana@empresa", false],
    ["ana empresa@x.com", false],
    ["@x.com", false],
  ])("e-mail %j: %s", (email, valid) => {
    expect(isInvitableEmail(email)).toBe(valid);
  });
});

describe("a refused removal", () => {
  it.each([
    ["the leads text", answered(409, { message: "Este membro é responsável por alguns leads. É necessário realizar a transferência desses leads." }), "has-leads"],
    ["a text answer mentioning leads", answered(400, "Usuário RESPONSÁVEL POR ALGUNS LEADS"), "has-leads"],
    ["the owner refusal", answered(403, { message: "O proprietário da empresa não pode ser removido." }), "owner"],
    ["an owner text under another status", answered(500, { error: "owner" }), "other"],
    ["anything else", answered(500, {}), "other"],
  ])("%s", (_name, error, kind) => {
    expect(classifyRemovalFailure(error)).toBe(kind);
  });
});
