import { describe, expect, it } from "vitest";
import type { ChatParticipant } from "../api/chat-records";
import { BROADCAST_CANDIDATE, chatCandidates, fieldCandidates, mentionQueryAt, suggestMentions, type MentionCandidate } from "./candidates";

const person = (id: number, name: string): MentionCandidate => ({ id, uuid: "", name, email: "", photo: null, icon: { color: "", letter: name[0]! } });
const participant = (id: number, name: string) => ({ user: { id, name, email: null, photo: null, status: null }, role: "member" }) as ChatParticipant;
const names = (rows: { candidate: MentionCandidate }[]) => rows.map((row) => row.candidate.name);

const COMPANY = [
  { id: 1, name: "Olga Dona" },
  { id: 2, name: "Marcos Gerente" },
  { id: 3, name: "Mariana Membro" },
  { id: 4, name: "Ana Externa" },
];
const MEMBERS = [participant(1, "Olga Dona"), participant(3, "Mariana Membro")];

describe("who a chat may mention", () => {
  it.each([
    ["direct: the company, no Todos, no environment", { kind: "direct" as const }, ["Olga Dona", "Marcos Gerente", "Mariana Membro", "Ana Externa"], false, null],
    ["public channel: Todos, then the company", { kind: "channel" as const, settings: { visibility: "public" as const, only_admins_can_post: false } }, ["Todos", "Olga Dona", "Marcos Gerente", "Mariana Membro", "Ana Externa"], false, 9],
    ["private channel: Todos and the members, strictly", { kind: "channel" as const, participants: MEMBERS, settings: { visibility: "private" as const, only_admins_can_post: false } }, ["Todos", "Olga Dona", "Mariana Membro"], true, 9],
    ["environment chat: Todos and the members, its own environment", { kind: "environment" as const, environment_id: 5, participants: MEMBERS }, ["Todos", "Olga Dona", "Mariana Membro"], false, 5],
    ["members not known yet: nobody", { kind: "enterprise" as const }, undefined, false, 9],
  ])("%s", (_, chat, expected, strict, environmentId) => {
    const rules = chatCandidates(chat, COMPANY, 9);
    expect(rules.usersOverride?.map((candidate) => candidate.name)).toEqual(expected);
    expect(rules.strictUsersList).toBe(strict);
    expect(rules.environmentId).toBe(environmentId);
  });

  it("in a private channel offers only Todos and the members, even when the environment has other people", () => {
    const rules = chatCandidates({ kind: "channel", participants: MEMBERS, settings: { visibility: "private", only_admins_can_post: false } }, COMPANY, 9);
    const list = fieldCandidates([person(2, "Marcos Gerente")], rules.usersOverride, rules.strictUsersList);
    expect(list.map((candidate) => candidate.name)).toEqual(["Todos", "Olga Dona", "Mariana Membro"]);
  });
});

describe("the @ suggestions", () => {
  const environment = [person(2, "Marcos Gerente"), person(3, "Mariana Membro"), person(4, "Ana Externa")];
  const members = [BROADCAST_CANDIDATE, person(1, "Olga Dona"), person(3, "Mariana Membro")];
  const list = fieldCandidates(environment, members, false);

  it("puts Todos first and each person once", () => {
    expect(list.map((candidate) => candidate.name)).toEqual(["Todos", "Marcos Gerente", "Mariana Membro", "Ana Externa", "Olga Dona"]);
  });

  it("a bare @ offers everyone not yet mentioned, Todos first and members before outsiders, marked", () => {
    const rows = suggestMentions(list, "", new Set(), members);
    expect(names(rows)).toEqual(["Todos", "Mariana Membro", "Olga Dona", "Marcos Gerente", "Ana Externa"]);
    expect(rows.filter((row) => row.outside).map((row) => row.candidate.name)).toEqual(["Marcos Gerente", "Ana Externa"]);
  });

  it("shows at most eight", () => {
    const many = Array.from({ length: 12 }, (_, i) => person(100 + i, `Pessoa ${i}`));
    expect(suggestMentions(many, "", new Set(), undefined)).toHaveLength(8);
  });

  it("matches names and aliases anywhere, prefix matches first", () => {
    expect(names(suggestMentions(list, "mar", new Set(), members))).toEqual(["Mariana Membro", "Marcos Gerente"]);
    // A prefix match comes before a member whose name only contains the query.
    expect(names(suggestMentions(list, "an", new Set(), members))).toEqual(["Ana Externa", "Mariana Membro"]);
    expect(names(suggestMentions(list, "everyone", new Set(), members))).toEqual(["Todos"]);
  });

  it("leaves out whoever is already mentioned", () => {
    expect(names(suggestMentions(list, "mar", new Set(["3"]), members))).toEqual(["Marcos Gerente"]);
  });

  it.each([
    ["oi @Mar", { query: "Mar", start: 3 }],
    ["@", { query: "", start: 0 }],
    ["oi @Mar ", null],
    ["oi @Marí", null],
    ["sem arroba", null],
  ])("reads the query of %j", (text, expected) => {
    expect(mentionQueryAt(text)).toEqual(expected);
  });
});
