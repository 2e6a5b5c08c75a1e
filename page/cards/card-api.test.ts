// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { API, http, HttpResponse, serviceForSuite } from "./testkit/card-world";
import { createCard, fetchCardHistory, fetchSubtasks, getWithRelation, updatedCardData } from "./card-api";

const service = serviceForSuite();

describe("card calls", () => {
  it("creates with the due date's day, no conclusion and a service parent", async () => {
    service.use(http.post(`${API}/card`, () => HttpResponse.json({ card: { id: 5, uuid: "u" }, seq: 1 })));
    await createCard({ uuid: "u", title: "t", dueDate: "2026-12-20 14:30:00", parentCardId: 12, pipelineId: 3, environmentId: 1 });
    await createCard({ uuid: "v", title: "t" });
    expect((await service.settled()).map((r) => r.body)).toMatchObject([
      { due_date: "2026-12-20 14:30:00", date: "2026-12-20", date_conclusion: null, parent_card_id: 12, checklist: 0 },
      { due_date: null, date: null, date_conclusion: null, parent_card_id: null },
    ]);
    await expect(createCard({ title: "t", parentCardId: -12 })).rejects.toThrow(/parent_card_id/);
  });

  it.each([[0], [-3], [""], [1.5]])("update of id %j sends nothing and answers {}", async (id) => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    await expect(updatedCardData(id, { title: "x" })).resolves.toEqual({});
    expect(service.sent).toEqual([]);
  });

  it("sends an empty priority text for none and mentions only when there are some", async () => {
    service.use(http.put(`${API}/card/8`, () => HttpResponse.json({ seq: 2 })));
    await updatedCardData(8, { priority: null }, { mentions: [] });
    await updatedCardData(8, { title: "a" }, { mentions: [4], cascadeSubtasks: true });
    expect((await service.settled()).map((r) => r.body)).toEqual([{ priority: "" }, { title: "a", mentions: [4], cascade_subtasks: true }]);
  });

  it("sends the pseudo-tag as its own flag", async () => {
    service.use(http.get(`${API}/card/3/subtask`, () => HttpResponse.json({ subtasks: { data: [], next_page_url: null, current_page: 1 }, total: 0 })));
    await fetchSubtasks(3, { page: 1, filters: { tags: ["no_tags", "5", "7"] } });
    await fetchSubtasks(3, { page: 1, filters: { tags: ["no_tags"] } });
    expect((await service.settled()).map((r) => [r.query.tags, r.query.no_tags])).toEqual([["5,7", "1"], [undefined, "1"]]);
  });

  it("refuses a relation read without an id, and reads history in any of its shapes", async () => {
    await expect(getWithRelation("null")).rejects.toThrow("[getWithRelation] called without a valid card_id");
    service.use(http.get(`${API}/card/:uuid/history`, () => HttpResponse.json({ history: [{ id: 1 }] })));
    await expect(fetchCardHistory("u")).resolves.toEqual([{ id: 1 }]);
    expect(service.sent).toHaveLength(1);
  });
});
