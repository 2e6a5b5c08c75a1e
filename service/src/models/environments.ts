import type { Db } from "../db/database.js";
import type { EnvironmentRow } from "./boards.js";
import { normalizeUuid } from "../wire.js";

export type ViewOption = "BOTH" | "CARD" | "DETAIL" | "NONE";

/** The card fields every environment has, with the labels the page shows. */
export const NATIVE_FIELDS: readonly { key: string; label: string }[] = [
  { key: "description", label: "Descrição" },
  { key: "priority", label: "Prioridade" },
  { key: "due_date", label: "Prazo" },
  { key: "responsables", label: "Responsáveis" },
  { key: "labels", label: "Etiquetas" },
  { key: "created_at", label: "Criado em" },
  { key: "status_changed_at", label: "Status alterado em" },
  { key: "date_conclusion", label: "Concluído em" },
  { key: "email", label: "E-mail" },
  { key: "phone", label: "Telefone" },
];
const NATIVE_KEYS = new Set(NATIVE_FIELDS.map((f) => f.key));
const labelOf = (key: string) => NATIVE_FIELDS.find((f) => f.key === key)?.label ?? key;

export function environmentByUuid(db: Db, uuid: string): EnvironmentRow | undefined {
  return db.prepare("SELECT * FROM environments WHERE uuid = ?").get(normalizeUuid(uuid)) as EnvironmentRow | undefined;
}

interface VisibilityRow {
  level: number;
  field: string;
  view_option: ViewOption;
}

export function setFieldVisibility(db: Db, environmentId: number, level: number, field: string, option: ViewOption): void {
  // "BOTH" is what a field without a row shows, so the row goes.
  if (option === "BOTH") {
    db.prepare("DELETE FROM environment_field_visibility WHERE environment_id = ? AND level = ? AND field = ?").run(environmentId, level, field);
    return;
  }
  db.prepare(
    `INSERT INTO environment_field_visibility (environment_id, level, field, view_option) VALUES (?, ?, ?, ?)
     ON CONFLICT (environment_id, level, field) DO UPDATE SET view_option = excluded.view_option`,
  ).run(environmentId, level, field, option);
}

export function touchEnvironment(db: Db, environmentId: number, stamp: string): void {
  db.prepare("UPDATE environments SET updated_at = ? WHERE id = ?").run(stamp, environmentId);
}

type FieldEntry = { key: string; label: string; view_option: ViewOption };
type LevelFields = { native_fields: FieldEntry[]; custom_fields: FieldEntry[] };

/**
 * Level 0 lists every native field (with its stored choice or "BOTH") and the
 * custom fields that have a choice; deeper levels list only fields with a choice.
 */
export function fieldsOf(db: Db, environmentId: number): { fields: LevelFields; fields_by_level: Record<string, LevelFields> } {
  const rows = db
    .prepare("SELECT level, field, view_option FROM environment_field_visibility WHERE environment_id = ? ORDER BY level, field")
    .all(environmentId) as VisibilityRow[];
  const at = (level: number) => new Map(rows.filter((r) => r.level === level).map((r) => [r.field, r.view_option]));
  const top = at(0);
  const fields: LevelFields = {
    native_fields: NATIVE_FIELDS.map((f) => ({ ...f, view_option: top.get(f.key) ?? "BOTH" })),
    custom_fields: [...top].filter(([key]) => !NATIVE_KEYS.has(key)).map(([key, view_option]) => ({ key, label: key, view_option })),
  };
  const fields_by_level: Record<string, LevelFields> = {};
  for (const level of new Set(rows.map((r) => r.level).filter((l) => l > 0))) {
    const entries = [...at(level)].map(([key, view_option]) => ({ key, label: labelOf(key), view_option }));
    fields_by_level[String(level)] = {
      native_fields: entries.filter((e) => NATIVE_KEYS.has(e.key)),
      custom_fields: entries.filter((e) => !NATIVE_KEYS.has(e.key)),
    };
  }
  return { fields, fields_by_level };
}
