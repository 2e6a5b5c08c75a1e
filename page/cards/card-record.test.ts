// @vitest-environment node
import { describe, expect, it } from "vitest";
import { cardStatus, hierarchyLevel, isPrivateCard, isUsableUuid, normalizePriority, parseCard, parseCardDetails, serverIdOf } from "./card-record";

describe("card record", () => {
  it.each([
    [{ date_conclusion: "2026-12-01 10:00:00", progress: "2026-11-01 10:00:00" }, "completed"],
    [{ date_conclusion: null, progress: "2026-11-01 10:00:00" }, "in_progress"],
    [{}, "pending"],
  ])("status of %j is %s", (card, status) => expect(cardStatus(card)).toBe(status));

  it.each([
    ["ALTA", "Alta"],
    ["alta", "Alta"],
    ["High", "Alta"],
    ["media", "Média"],
    ["medium", "Média"],
    ["Normal", null],
    [null, null],
  ])("priority %s reads as %s", (value, word) => expect(normalizePriority(value)).toBe(word));

  it.each([
    ["temp-123-abcdef", false],
    ["short-uuid", false],
    ["0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b", true],
    [undefined, false],
  ])("uuid %s usable: %s", (uuid, usable) => expect(isUsableUuid(uuid)).toBe(usable));

  it.each([
    [42, 42],
    ["42", 42],
    [0, undefined],
    [-3, undefined],
    [1.5, undefined],
    ["temp-1", undefined],
  ])("service id of %s is %s", (value, id) => expect(serverIdOf(value)).toBe(id));

  it("tells a private task by its placements", () => {
    expect(isPrivateCard({ private: 1, card_pivots: [{ id: 1 }] })).toBe(false);
    expect(isPrivateCard({ private: 1, card_pivots: [] })).toBe(true);
    expect(isPrivateCard({ private: 0 })).toBe(false);
  });

  it("parses details once: attachments counted from annexes, unknown fields kept, hierarchy from the breadcrumb", () => {
    const details = parseCardDetails({
      card: { id: 1, uuid: "u", annexes_count: 3, parent_card_id: 9, extra: "kept" },
      breadcrumb: [{ uuid: "a", type: "CARD" }, { uuid: "b", type: "folder" }, { uuid: "c" }],
    });
    expect(details.card).toMatchObject({ attachments_count: 3, extra: "kept" });
    expect(hierarchyLevel(details)).toBe(2);
    expect(() => parseCard({ id: { nested: true } })).toThrow(/Resposta inesperada/);
  });
});
