import { describe, expect, it } from "vitest";
import { chatSchemas, type ScheduledMessage } from "../api/chat-records";
import { rowPreview, rowTime, sentMessages, waitingGroups } from "./scheduled-list";
import { loadScheduled } from "./scheduled-queries";

const message = (id: string, fields: Record<string, unknown>): ScheduledMessage => chatSchemas().scheduledMessageSchema.parse({ id, ...fields });
const t = (_key: string, fallback: string, options?: Record<string, unknown>) => fallback.replace(/\{\{(\w+)\}\}/g, (_, name: string) => String(options?.[name]));
// Monday 2 March 2026, 10:20 in the machine's zone.
const now = new Date(2026, 2, 2, 10, 20);
const local = (d: number, h: number, m = 0) => new Date(2026, 2, d, h, m).toISOString();

describe("the scheduled lists", () => {
  it("group what waits by day, latest first, failed ones included, sent ones apart", () => {
    const list = [
      message("1", { scheduled_at: local(2, 11), schedule_status: "pending" }),
      message("2", { scheduled_at: local(3, 9), schedule_status: "failed" }),
      message("3", { scheduled_at: local(2, 15), schedule_status: "pending" }),
      message("4", { scheduled_at: local(1, 9), schedule_status: "sent", sent_at: "2026-03-01 12:00:00" }),
      message("5", { scheduled_at: local(12, 9), schedule_status: "pending" }),
    ];
    const groups = waitingGroups(list, now, "pt-BR", t);
    expect(groups.map((g) => [g.title, g.messages.map((m) => m.id)])).toEqual([
      ["Quinta-feira, 12 de março", ["5"]],
      ["Amanhã", ["2"]],
      ["Hoje", ["3", "1"]],
    ]);
    expect(sentMessages(list).map((m) => m.id)).toEqual(["4"]);
    expect(rowTime(list[0]!, now, "pt-BR", t)).toBe("Hoje - 11:00");
    expect(rowTime(list[3]!, now, "pt-BR", t)).toBe("Ontem - 09:00");
  });

  it.each([
    [{ content: { text: "", medias: [], audio: { url: "a", duration: 4.6 } } }, "Áudio (5s)", true],
    [{ content: { text: "", medias: [{ id: "m", url: "u" }, { id: "n", url: "v" }] } }, "2 arquivos", false],
    [{ content: { text: "olá", medias: [{ id: "m", url: "u" }] } }, "olá", false],
    [{ content: { text: "", medias: [], audio_duration: 3 } }, "Áudio", true],
    [{ content: { text: "", medias: [] } }, "Mensagem", false],
  ])("preview %#", (fields, text, audio) => {
    expect(rowPreview(message("1", fields), t)).toEqual({ text, audio });
  });

  it("falls back to each chat's list when the all-chats list fails, skipping chats that fail", async () => {
    const service = {
      getAllScheduledMessages: () => Promise.reject(new Error("500")),
      getScheduledMessages: (id: string | number) => (id === "b" ? Promise.reject(new Error("403")) : Promise.resolve([message(`m-${id}`, {})])),
    };
    const list = await loadScheduled(service, undefined, ["a", "b", "c"]);
    expect(list.map((m) => [m.id, m.chat_id])).toEqual([
      ["m-a", "a"],
      ["m-c", "c"],
    ]);
    expect(await loadScheduled(service, undefined, [])).toEqual([]);
  });
});
