import { describe, expect, it } from "vitest";
import { inTimeZone } from "../../core/testing/fixed-zone";
import { setDisplayZone } from "../../core/time";
import { formatTileDate } from "../tile/tile-fields";
import { createdText, dueDateCopyText } from "./cells/copy-text";

inTimeZone("America/Sao_Paulo");

// Service stamps are UTC; São Paulo is three hours behind. Due dates are wall time.
describe("board date columns in São Paulo", () => {
  it.each([
    ["list created column", () => createdText("2026-12-17 12:00:00"), "17/12/2026 09:00"],
    ["list created column, ISO with microseconds", () => createdText("2026-12-17T12:00:00.123456Z"), "17/12/2026 09:00"],
    ["list created column, the day before", () => createdText("2026-12-18 02:00:00"), "17/12/2026 23:00"],
    ["list due-date column", () => dueDateCopyText("2026-12-18 01:00:00"), "18/12/2026"],
    ["tile created", () => formatTileDate("2026-12-17 12:00:00", true), "17/12/2026 09:00"],
    ["tile created at local midnight shows the day", () => formatTileDate("2026-12-17 03:00:00", true), "17/12/2026"],
    ["tile completion is wall time", () => formatTileDate("2026-12-17 12:00:00", false), "17/12/2026 12:00"],
  ])("%s", (_, shown, expected) => {
    expect(shown()).toBe(expected);
  });

  it("shows a tile's stamp drawn before again in the person's zone once it changes", () => {
    try {
      expect(formatTileDate("2026-12-17 12:00:00", true)).toBe("17/12/2026 09:00");
      setDisplayZone("Asia/Tokyo");
      expect(formatTileDate("2026-12-17 12:00:00", true)).toBe("17/12/2026 21:00");
    } finally {
      setDisplayZone(null);
    }
    expect(formatTileDate("2026-12-17 12:00:00", true)).toBe("17/12/2026 09:00");
  });
});
