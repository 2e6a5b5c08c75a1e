import { describe, expect, it } from "vitest";
import { wpLeadParams } from "../api/wp-admin-records";
import { activeLeadFilters, clearLeadFilters, defaultLeadFilters, leadStamp, leadWireFilters, periodRange, rangeLabel, type LeadFilterState } from "./lead-filters";

const today = new Date(2026, 11, 19, 15, 30);
const opened = defaultLeadFilters(today);
const changed = (patch: Partial<LeadFilterState>): LeadFilterState => ({ ...opened, ...patch });

describe("lead filters on the wire", () => {
  it.each<[string, LeadFilterState, Record<string, string | number>]>([
    ["the opened tab", opened, { last_message_from: "2026-11-20", last_message_to: "2026-12-19" }],
    ["Ativos", changed({ tab: "active" }), { last_message_from: "2026-11-20", last_message_to: "2026-12-19", trashed: "without" }],
    ["Excluídos", changed({ tab: "deleted" }), { last_message_from: "2026-11-20", last_message_to: "2026-12-19", trashed: "only" }],
    [
      "every filter, the search trimmed",
      changed({ search: "  ana ", pipelineId: "4", status: "in_progress", responsibleId: "9", lastMessage: { from: "", to: "" }, created: { from: "2026-12-01", to: "2026-12-10" } }),
      { search: "ana", pipeline_id: "4", status: "in_progress", responsible_id: "9", created_from: "2026-12-01", created_to: "2026-12-10" },
    ],
    ["a blank search", changed({ search: "   " }), { last_message_from: "2026-11-20", last_message_to: "2026-12-19" }],
  ])("%s", (_case, state, expected) => {
    expect(wpLeadParams(leadWireFilters(state), 1, 30)).toEqual({ page: 1, per_page: 30, ...expected });
  });
});

describe("active filters and clearing", () => {
  it.each<[string, Partial<LeadFilterState>, number]>([
    ["none on opening", {}, 0],
    ["a search is no filter", { search: "ana" }, 0],
    ["a column and a status", { pipelineId: "4", status: "done" }, 2],
    ["the last-message range moved", { lastMessage: periodRange(7, today) }, 1],
    ["the last-message range emptied", { lastMessage: { from: "", to: "" } }, 1],
    ["a creation start", { created: { from: "2026-12-01", to: "" } }, 1],
  ])("%s: %i", (_case, patch, count) => {
    expect(activeLeadFilters(changed(patch), today)).toBe(count);
  });

  it("Limpar filtros keeps the search and the tab, and puts the rest back", () => {
    const busy = changed({ search: "ana", tab: "deleted", pipelineId: "4", status: "done", responsibleId: "2", lastMessage: periodRange(7, today), created: { from: "2026-12-01", to: "" } });
    expect(clearLeadFilters(busy, today)).toEqual({ ...opened, search: "ana", tab: "deleted" });
  });
});

describe("lead dates", () => {
  it.each([
    [{ from: "2026-11-20", to: "2026-12-19" }, "20/11/2026 – 19/12/2026"],
    [{ from: "2026-12-01", to: "" }, "01/12/2026"],
    [{ from: "", to: "" }, null],
  ])("range %o reads %s", (range, label) => {
    expect(rangeLabel(range)).toBe(label);
  });

  it.each([
    ["2026-12-05 09:07:00", "05/12 09:07"],
    ["not a date", null],
    [null, null],
  ])("stamp %s reads %s", (stamp, label) => {
    expect(leadStamp(stamp)).toBe(label);
  });
});
