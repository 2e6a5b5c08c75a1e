// When a cache may be filled from the local database: only for the plain
// default view, whose order (ascending `sort_card`) the local index gives.
import type { BoardView } from "./board-types";

function holdsValue(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (Array.isArray(value)) return value.length > 0;
  if (typeof value === "string") return value.trim() !== "";
  if (value instanceof Date) return true;
  if (typeof value === "object") return Object.values(value).some(holdsValue);
  return true;
}

/** True for no search, order "asc", sort field "sort", no filter holding a value and no due-date bound. */
export function canSeedLocally(view: BoardView): boolean {
  if ((view.search ?? "").trim() !== "") return false;
  if ((view.order ?? "asc") !== "asc") return false;
  if ((view.sortBy ?? "sort") !== "sort") return false;
  if (Object.values(view.filters ?? {}).some(holdsValue)) return false;
  return !holdsValue(view.from) && !holdsValue(view.to);
}
