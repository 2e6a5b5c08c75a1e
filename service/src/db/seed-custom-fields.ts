import type { Db } from "./database.js";

/** The demo's custom fields: one of each type on "Produto", with values on its first card and a locked one on its second. */
export const CUSTOM_FIELDS_DEMO = {
  fields: [
    { name: "Cliente", type: "text" },
    { name: "Estimativa", type: "number" },
    { name: "Entrega", type: "date" },
    { name: "Reunião", type: "datetime-local" },
    { name: "Fase", type: "select" },
    { name: "Contrato", type: "file" },
    { name: "Campanha", type: "relation" },
    { name: "Site", type: "link" },
    { name: "Orçamento", type: "currency" },
  ],
  options: [
    { content: "Descoberta", color: "#2563eb" },
    { content: "Construção", color: "#16a34a" },
    { content: "Lançamento", color: "#db2777" },
  ],
  lockedValue: "Contrato assinado",
  subtaskColumns: ["select", "date"],
  subtasks: ["Levantar requisitos", "Aprovar layout"],
} as const;

/**
 * The cards that hold the demo values, by id: the first two of the board's
 * third column, so their taller tiles stay out of the busy first columns.
 */
export function demoFieldCards(db: Db, environmentId: number): { id: number; uuid: string }[] {
  return db
    .prepare(
      `SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id
       WHERE p.pipeline_id = (SELECT id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id LIMIT 1 OFFSET 2)
         AND c.parent_card_id IS NULL AND c.deleted_at IS NULL ORDER BY c.id LIMIT 2`,
    )
    .all(environmentId) as { id: number; uuid: string }[];
}

export function writeCustomFieldsSeed(db: Db, stamp: string, productUuid: string, marketingUuid: string): void {
  const env = db.prepare("SELECT id, enterprise_id FROM environments WHERE uuid = ?").get(productUuid) as { id: number; enterprise_id: number };
  const marketing = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(marketingUuid) as number;
  const insert = db.prepare(
    `INSERT INTO input_cards (environment_id, enterprise_id, name, type, sort, hide, view_option, relation_environment_id, color, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, 0, 'BOTH', ?, ?, ?, ?)`,
  );
  const ids = new Map<string, number>();
  CUSTOM_FIELDS_DEMO.fields.forEach((f, i) => {
    const relation = f.type === "relation" ? marketing : null;
    ids.set(f.type, Number(insert.run(env.id, env.enterprise_id, f.name, f.type, i + 1, relation, f.type === "relation" ? "#7c3aed" : null, stamp, stamp).lastInsertRowid));
  });
  const option = db.prepare("INSERT INTO option_selects (input_card_id, content, color) VALUES (?, ?, ?)");
  const optionIds = CUSTOM_FIELDS_DEMO.options.map((o) => Number(option.run(ids.get("select")!, o.content, o.color).lastInsertRowid));
  const tasks = demoFieldCards(db, env.id).map((card) => card.id);
  const campaign = db
    .prepare("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.deleted_at IS NULL ORDER BY c.id LIMIT 1")
    .pluck()
    .get(marketing) as number | undefined;
  const value = db.prepare(
    `INSERT INTO content_inputs (card_id, input_card_id, content, option_select_id, relation_card_id, relation_environment_id, currency_code, country_code, read_only, created_at, updated_at)
     VALUES (@card, @input, @content, @option, @relation, @relationEnv, @currency, @country, @readOnly, @stamp, @stamp)`,
  );
  const put = (card: number, type: string, content: string, extra: Partial<Record<"option" | "relation" | "relationEnv" | "currency" | "country" | "readOnly", unknown>> = {}) =>
    value.run({ card, input: ids.get(type)!, content, option: null, relation: null, relationEnv: null, currency: null, country: null, readOnly: 0, stamp, ...extra });
  const [first, second] = tasks;
  if (first !== undefined) {
    put(first, "text", "Loja Aurora");
    put(first, "number", "13");
    put(first, "select", "null", { option: optionIds[1] });
    put(first, "link", "https://example.com/aurora");
    put(first, "currency", "1250000", { currency: "BRL", country: "br" });
    if (campaign !== undefined) put(first, "relation", "null", { relation: campaign, relationEnv: marketing });
  }
  if (second !== undefined) put(second, "text", CUSTOM_FIELDS_DEMO.lockedValue, { readOnly: 1 });
  // the subtask tables of the board show the phase and the delivery day, filled on the first card's subtasks
  const column = db.prepare("INSERT INTO show_input_tasks (environment_id, input_card_id) VALUES (?, ?)");
  for (const type of CUSTOM_FIELDS_DEMO.subtaskColumns) column.run(env.id, ids.get(type)!);
  if (first === undefined) return;
  const insertChild = db.prepare(
    `INSERT INTO cards (uuid, enterprise_id, user_id, title, parent_card_id, checklist, sort, status_changed_at, created_at, updated_at)
     SELECT ?, enterprise_id, user_id, ?, id, 0, ?, ?, ?, ? FROM cards WHERE id = ?`,
  );
  const children = CUSTOM_FIELDS_DEMO.subtasks.map((title, i) =>
    Number(insertChild.run(`6f7a8b9c-0f1d-4e00-9a00-00000000000${i + 1}`, title, i + 1, stamp, stamp, stamp, first).lastInsertRowid),
  );
  children.forEach((child, i) => {
    put(child, "select", "null", { option: optionIds[i % optionIds.length] });
    put(child, "date", `${String(10 + i).padStart(2, "0")}/07/2026`);
  });
}
