// The inbox grid's columns: which rows take edits, and the widths of the
// people and path columns, which follow the longest text of the list.
import { hasMinRole } from "../../environments";
import type { InboxRow } from "./inbox-rows";

/** A row takes edits (and selection) with no role (a private task) or at least "edit". */
export const isEditableRow = (row: Pick<InboxRow, "roleEnvironment">) => row.roleEnvironment === null || hasMinRole(row.roleEnvironment, "edit");

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** The people's names of a row as the width reads them. */
export function responsibleNames(row: Pick<InboxRow, "responsable">): string {
  return row.responsable
    .map((person) => {
      const user = (person.user ?? person) as { name?: unknown };
      return typeof user.name === "string" ? user.name : "";
    })
    .filter(Boolean)
    .join(", ");
}

/** 100 + 6 px per character of the longest list of names, kept between 180 and 420. */
export const responsibleWidth = (longest: number) => clamp(100 + 6 * longest, 180, 420);

/** 120 + 7 px per character of the longest path, kept between 260 and 640. */
export const pathWidth = (longest: number) => clamp(120 + 7 * longest, 260, 640);

export function columnWidths(rows: readonly Pick<InboxRow, "responsable" | "path">[]): { responsable: number; path: number } {
  let names = 0;
  let path = 0;
  for (const row of rows) {
    names = Math.max(names, responsibleNames(row).length);
    path = Math.max(path, row.path.length);
  }
  return { responsable: responsibleWidth(names), path: pathWidth(path) };
}

/** The columns a person may hide, in the grid's order; the title always shows. */
export const HIDEABLE_COLUMNS = ["due_date", "priority", "responsable", "path"] as const;

/** Whether a column shows under the page's visibility map (absent means shown). */
export const isColumnShown = (visibility: Readonly<Record<string, boolean>>, id: string) => !(HIDEABLE_COLUMNS as readonly string[]).includes(id) || visibility[id] !== false;
