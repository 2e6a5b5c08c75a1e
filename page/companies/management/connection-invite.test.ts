import { describe, expect, it } from "vitest";
import { cardCompanyChoice, parseConnectionInvite } from "./connection-invite";

const a = { id: 1, name: "Demo Filial" };
const b = { id: 2, name: "Outra" };

describe("the company a received connection invitation is accepted for", () => {
  it.each([
    ["no active company: no choice, nothing to accept for", [], undefined, "none", undefined],
    ["one active company: chosen already", [a], undefined, "single", a],
    ["several, none picked: the menu, nothing chosen", [a, b], undefined, "menu", undefined],
    ["several, one picked", [a, b], 2, "menu", b],
    ["several, the picked one filtered out by the search", [a], 2, "single", a],
    ["a pick that is no active company", [a, b], 9, "menu", undefined],
  ] as const)("%s", (_name, active, picked, mode, company) => {
    expect(cardCompanyChoice(active, picked)).toEqual({ mode, company });
  });
});

describe("a received invitation from the company list", () => {
  it.each([
    ["enterprise and invited_by", { uuid: "u", enterprise: { name: "Demo", color: "#111111" }, invited_by: { name: "Olívia" } }, "Demo", "#111111", "Olívia"],
    ["sender_enterprise and sent_by when the first are absent", { uuid: "u", sender_enterprise: { name: "Parceira" }, sent_by: { name: "Paula" } }, "Parceira", null, "Paula"],
    ["no company nor person", { uuid: "u" }, "", null, ""],
  ])("%s", (_name, raw, name, color, inviter) => {
    expect(parseConnectionInvite(raw)).toMatchObject({ uuid: "u", company: { name, color }, inviter });
  });
});
