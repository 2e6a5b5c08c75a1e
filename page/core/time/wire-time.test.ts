import { afterEach, describe, expect, it } from "vitest";
import { displayZone, formatWireTime, parseWireTime, setDisplayZone, toWireTime } from "./wire-time";

afterEach(() => setDisplayZone(null));

describe("service stamps", () => {
  it.each([
    ["2026-12-17 12:00:00", "2026-12-17T12:00:00.000Z"],
    ["2026-12-17T12:00:00Z", "2026-12-17T12:00:00.000Z"],
    ["2026-12-17T12:00:00.123456Z", "2026-12-17T12:00:00.123Z"],
    ["2026-12-17T09:00:00-03:00", "2026-12-17T12:00:00.000Z"],
    ["2026-12-17T12:00:00", "2026-12-17T12:00:00.000Z"],
  ])("%s is the moment %s", (wire, iso) => {
    expect(parseWireTime(wire)?.toISOString()).toBe(iso);
  });

  it.each([[null], [""], ["2026-12-17"], ["ontem"]])("%j is no moment", (wire) => {
    expect(parseWireTime(wire)).toBeNull();
  });

  it("writes the wire form back in UTC", () => {
    expect(toWireTime(new Date("2026-12-17T12:00:05.500Z"))).toBe("2026-12-17 12:00:05");
  });

  it("shows a moment in the person's zone, and an unknown zone as the browser's", () => {
    setDisplayZone("America/Sao_Paulo");
    expect(formatWireTime("2026-12-17 12:00:00")).toBe("17/12/2026 09:00");
    expect(formatWireTime("2026-12-18 01:30:00", "dd/MM")).toBe("17/12");
    setDisplayZone("Asia/Tokyo");
    expect(formatWireTime("2026-12-17 12:00:00")).toBe("17/12/2026 21:00");
    setDisplayZone("Lua/Crateras");
    expect(displayZone()).toBe(Intl.DateTimeFormat().resolvedOptions().timeZone);
  });

  it("follows a change of the browser's zone from one task to the next", async () => {
    const before = process.env.TZ;
    try {
      process.env.TZ = "Asia/Tokyo";
      await Promise.resolve();
      expect(displayZone()).toBe("Asia/Tokyo");
      process.env.TZ = "America/Sao_Paulo";
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(displayZone()).toBe("America/Sao_Paulo");
      expect(formatWireTime("2026-12-17 12:00:00")).toBe("17/12/2026 09:00");
    } finally {
      if (before === undefined) delete process.env.TZ;
      else process.env.TZ = before;
    }
  });
});
