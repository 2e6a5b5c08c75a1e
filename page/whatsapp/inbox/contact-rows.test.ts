import { describe, expect, it } from "vitest";
import { normalizeWpContact, type WireRecord } from "../api/wp-records";
import { contactScore, isResponsible, rankContacts, wpContactActivityTime, wpContactRowData } from "./contact-rows";

const row = (fields: WireRecord) => normalizeWpContact({ id: "c", name: "", phone: "", ...fields });

describe("contact search", () => {
  it.each([
    ["ana", { name: "Ana Souza" }, "", 3],
    ["5511", { name: "Bruno", phone: "5511999" }, "", 2.5],
    ["souza", { name: "Ana Souza" }, "", 2],
    ["vend", { name: "Carlos" }, "Vendas", 1.5],
    ["das", { name: "Carlos" }, "Vendas", 1],
    ["999", { name: "Carlos", phone: "5511999" }, "", 1],
    ["joão", { name: "Joao Lima" }, "", 3],
    ["JOAO", { name: "João Lima" }, "", 3],
    ["xyz", { name: "Carlos" }, "Vendas", 0],
  ])("%s against %j in %s scores %d", (query, fields, environment, score) => expect(contactScore(row(fields), query, environment)).toBe(score));

  it("ranks by score, then by activity, and keeps the rows matching nothing last", () => {
    const rows = [
      row({ id: "none", name: "Zeca", last_message: { lastmessageat: "2026-12-17 10:00:00" } }),
      row({ id: "env", name: "Carla", environment: { id: 1 } }),
      row({ id: "contains", name: "Maria Ana" }),
      row({ id: "starts-old", name: "Ana Velha", last_message: { lastmessageat: "2026-01-01 10:00:00" } }),
      row({ id: "starts-new", name: "Ana Nova", last_message: { lastmessageat: "2026-12-01 10:00:00" } }),
    ];
    const ranked = rankContacts(rows, "ana", (r) => (r.id === "env" ? "Anapolis" : ""));
    expect(ranked.map((r) => r.id)).toEqual(["starts-new", "starts-old", "contains", "env", "none"]);
    expect(rankContacts(rows, "", () => "").map((r) => r.id)[0]).toBe("none");
  });

  it("reads the activity time from the first spelling present", () => {
    expect(wpContactActivityTime(row({ activeconversation: { lastmessageat: "2026-12-17 09:00:00" } }))).toBe(Date.parse("2026-12-17T09:00:00"));
    expect(wpContactActivityTime(row({ created_at: "ontem" }))).toBe(0);
  });
});

describe("responsible people", () => {
  it.each([
    [{ responsable_user: { id: 7 } }, true],
    [{ responsibles: [{ user_id: 7 }] }, true],
    [{ responsibles: [{ id: "7" }] }, true],
    [{ responsable: [{ id: 8 }] }, false],
    [{}, false],
  ])("%j names 7: %s", (fields, expected) => expect(isResponsible(row(fields), 7)).toBe(expected));
});

describe("row data", () => {
  it.each([
    [{ last_message: { direction: "received", type: "ptt", content: "" } }, { preview: "🎙️ Áudio", mark: null }],
    [{ last_message: { direction: "sent", type: "text", content: "oi", status: 2 } }, { preview: "oi", mark: "delivered" }],
    [{ last_message: { from_me: true, type: "text", content: "oi", read: true } }, { preview: "oi", mark: "read" }],
    [{ last_message: { direction: "sent", type: "system", content: '{"event":"conversation_closed"}' } }, { preview: "Atendimento encerrado", mark: null, isSystemPreview: true }],
    [{}, { preview: "Clique para ver as mensagens", mark: null }],
  ])("%j shows %j", (fields, shown) => expect(wpContactRowData(row(fields))).toMatchObject(shown));
});
