// The names a failure message uses, from the action itself and then from the
// local copy of the card or column it was about.
import type { LocalDatabase, LocalRow } from "../../core/db";
import type { PendingAction } from "../../outbox";
import type { ActionNames } from "./failure-texts";

const trimmed = (value: unknown) => (typeof value === "string" && value.trim() !== "" ? value.trim() : null);
const nameOfRow = (row: Record<string, unknown> | undefined) => (row ? (trimmed(row.title) ?? trimmed(row.name)) : null);

const looksLikeUuid = (id: string) => id.includes("-") && id.length >= 30;

async function localRow(db: LocalDatabase, table: "cards" | "pipelines", id: unknown): Promise<LocalRow | undefined> {
  const text = id === null || id === undefined ? "" : String(id);
  const rows = db.table<LocalRow, string>(table);
  if (looksLikeUuid(text)) {
    // columns carry no uuid index: look through them
    if (table === "pipelines") return rows.filter((row) => row.uuid === text).first();
    return rows.where("uuid").equals(text).first();
  }
  const serverId = Number(text);
  if (Number.isFinite(serverId) && serverId > 0) return rows.where("serverId").equals(serverId).first();
  return undefined;
}

/** The names of the action's object (and of a created card's column): the payload's at once, a local row's when one is found. */
export async function resolveActionNames(db: LocalDatabase, action: Pick<PendingAction, "entity" | "entityId" | "payload">): Promise<ActionNames> {
  const table = action.entity === "pipelines" ? "pipelines" : "cards";
  let name = trimmed(action.payload.title) ?? trimmed(action.payload.name);
  let columnName: string | null = null;
  try {
    name = nameOfRow(await localRow(db, table, action.entityId)) ?? name;
    if (action.entity === "cards" && action.payload.op === "create" && action.payload.pipelineId !== undefined) {
      columnName = nameOfRow(await localRow(db, "pipelines", action.payload.pipelineId));
    }
  } catch {
    // an unreadable table leaves the names the action itself carries
  }
  return { name, columnName };
}
