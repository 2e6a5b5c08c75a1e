import { describe, expect, it } from "vitest";
import { API, http, HttpResponse, serviceForSuite } from "../../core/testing/service-stand-in";
import type { ChildListCache } from "./child-list-cache";
import { removeChildRow } from "./child-row-writes";

const service = serviceForSuite();

describe("deleting a subtask or checklist item", () => {
  it("sends it to the trash, from where it can be restored", async () => {
    service.use(http.delete(`${API}/card/:id`, () => HttpResponse.json({ seq: 1 })));
    const lists = { write: (_change: unknown, send: () => Promise<unknown>) => send(), bumpParent: () => undefined, refetch: async () => undefined };
    const removed = await removeChildRow({ id: 9, uuid: "u-9", title: "Servir" }, { lists: lists as unknown as ChildListCache, adjustCounters: () => undefined, errorText: "" });
    expect(removed).toBe(true);
    expect((await service.settled()).map((r) => [r.method, r.path, r.query])).toEqual([["DELETE", "/card/9", { destroy: "false" }]]);
  });
});
