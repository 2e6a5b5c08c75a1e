import { describe, expect, it } from "vitest";
import { wpAdminSchemas, nextLeadsPage, wpLeadParams, type WpLeadsAnswer } from "./wp-admin-records";
import { whatsappKeys } from "./wp-keys";

describe("number administration records", () => {
  it("reads a template with its attachments, an unknown attachment kind as a document", () => {
    const template = wpAdminSchemas().wpStandardMessageSchema.parse({
      id: 4,
      title: "Boas-vindas",
      content: null,
      attachments: [{ url: "https://cdn.example/a.mp4", type: "video", fileName: "a.mp4" }, { url: "https://cdn.example/b", type: "gif" }],
    });
    expect(template).toEqual({
      id: "4",
      title: "Boas-vindas",
      content: "",
      attachments: [
        { url: "https://cdn.example/a.mp4", type: "video", fileName: "a.mp4" },
        { url: "https://cdn.example/b", type: "document" },
      ],
    });
    expect(wpAdminSchemas().wpStandardMessageSchema.parse({ id: "x" }).attachments).toEqual([]);
  });

  it("reads an automation's flag as a boolean and a missing config as empty", () => {
    expect(wpAdminSchemas().wpAutomationSchema.parse({ type: "welcome", enabled: 1, config: null })).toEqual({ type: "welcome", enabled: true, config: {} });
    expect(wpAdminSchemas().wpAutomationSchema.parse({ type: "away", enabled: "talvez" }).enabled).toBe(false);
  });

  it("fills a sparse report with empty lists and null times", () => {
    expect(wpAdminSchemas().wpReportSchema.parse({ total_conversations: "12", volume_by_day: [{ date: "2026-12-01", total: 3 }] })).toEqual({
      avg_first_response: null,
      avg_resolution_time: null,
      total_conversations: 12,
      conversion_rate: null,
      volume_by_day: [{ date: "2026-12-01", total: 3 }],
      conversations_by_agent: [],
      funnel_stages: [],
      conversations_by_pipeline: [],
    });
  });

  it("reads leads with their card, an unknown card status as pending", () => {
    const answer = wpAdminSchemas().wpLeadsAnswerSchema.parse({
      data: {
        leads: [{ name: "Ana", phone: "5511", card: { id: 3, uuid: "u", status: "archived", responsable: [{ id: 9, name: "Bia" }] } }, { name: "Sem card" }],
        total: 2,
      },
    });
    expect(answer.data.leads[0]!.card).toMatchObject({ id: "3", status: "pending", pipeline: null, responsable: [{ id: "9", name: "Bia", color: null }] });
    expect(answer.data.leads[1]!.card).toBeNull();
    expect(answer.data.counts).toEqual({ all: 0, active: 0, deleted: 0 });
  });
});

describe("leads paging", () => {
  const page = (count: number, total: number): WpLeadsAnswer => ({
    data: { leads: Array.from({ length: count }, (_, i) => ({ name: `L${i}`, phone: "", photo: null, created_at: null, last_message_at: null, card: null })), counts: { all: 0, active: 0, deleted: 0 }, total },
  });

  it.each([
    ["more to load", [page(30, 45)], 2],
    ["all loaded", [page(30, 45), page(15, 45)], undefined],
    ["a short page that reaches the total", [page(30, 40), page(10, 40)], undefined],
    ["an empty page before the total", [page(30, 90), page(0, 90)], undefined],
    ["no leads at all", [page(0, 0)], undefined],
  ])("%s", (_case, pages, next) => expect(nextLeadsPage(pages)).toBe(next));

  it("sends only the filters that are set, the search trimmed, and keys every filter", () => {
    expect(wpLeadParams({ search: "  ana ", status: "", pipeline_id: 4, trashed: undefined }, 2, 30)).toEqual({ page: 2, per_page: 30, search: "ana", pipeline_id: 4 });
    expect(whatsappKeys.leads(1, { status: "done" }, "env-u")).toEqual(["whatsapp", "leads", "1", "", "", "done", "", "", "", "", "", "", "env-u"]);
  });
});
