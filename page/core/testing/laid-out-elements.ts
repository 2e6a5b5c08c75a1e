import { afterAll, beforeAll, vi } from "vitest";

/**
 * jsdom lays nothing out: for the tests of the block every element reports
 * this size, so that a virtualised list (the grid's scroll area) draws rows.
 */
export function laidOutElements(height: number, width: number): void {
  beforeAll(() => {
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(height);
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(width);
  });
  afterAll(() => vi.restoreAllMocks());
}
