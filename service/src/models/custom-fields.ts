import type { Db } from "../db/database.js";
import { storageOf } from "../storage/index.js";
import { containsPattern } from "./search.js";

export const INPUT_TYPES = ["text", "number", "date", "datetime-local", "select", "file", "relation", "link", "currency"] as const;
export type InputType = (typeof INPUT_TYPES)[number];
export type InputViewOption = "BOTH" | "ONLY_CARD" | "ONLY_DETAIL";

export interface InputCardRow {
  id: number;
  environment_id: number;
  enterprise_id: number;
  name: string;
  type: string;
  sort: number;
  hide: number;
  view_option: InputViewOption;
  relation_environment_id: number | null;
  color: string | null;
  created_at: string;
  updated_at: string;
}

export interface OptionRow {
  id: number;
  input_card_id: number;
  content: string;
  color: string;
}

export interface ContentRow {
  id: number;
  card_id: number;
  input_card_id: number;
  content: string;
  option_select_id: number | null;
  relation_card_id: number | null;
  relation_environment_id: number | null;
  currency_code: string | null;
  country_code: string | null;
  read_only: number;
  created_at: string;
  updated_at: string;
}

export interface InputFileRow {
  id: number;
  card_id: number;
  input_card_id: number;
  content_inputs_id: number | null;
  user_id: number | null;
  path: string;
  name: string;
  extension: string;
  mime: string;
  size_bytes: number;
  created_at: string;
}

// ---- fields ------------------------------------------------------------------------------

export function inputById(db: Db, id: number): InputCardRow | undefined {
  return db.prepare("SELECT * FROM input_cards WHERE id = ?").get(id) as InputCardRow | undefined;
}

export function inputsOfEnvironments(db: Db, environmentIds: number[]): InputCardRow[] {
  if (environmentIds.length === 0) return [];
  return db
    .prepare(`SELECT * FROM input_cards WHERE environment_id IN (${environmentIds.map(() => "?").join(",")}) ORDER BY sort, id`)
    .all(...environmentIds) as InputCardRow[];
}

export function insertInput(db: Db, row: Omit<InputCardRow, "id">): number {
  return Number(
    db
      .prepare(
        `INSERT INTO input_cards (environment_id, enterprise_id, name, type, sort, hide, view_option, relation_environment_id, color, created_at, updated_at)
         VALUES (@environment_id, @enterprise_id, @name, @type, @sort, @hide, @view_option, @relation_environment_id, @color, @created_at, @updated_at)`,
      )
      .run(row).lastInsertRowid,
  );
}

export function updateInput(db: Db, id: number, change: { name: string; type: string; relation_environment_id: number | null; updated_at: string }): void {
  db.prepare("UPDATE input_cards SET name = @name, type = @type, relation_environment_id = @relation_environment_id, updated_at = @updated_at WHERE id = @id").run({
    ...change,
    id,
  });
}

export function setInputVisibility(db: Db, id: number, hide: 0 | 1, viewOption: InputViewOption, stamp: string): void {
  db.prepare("UPDATE input_cards SET hide = ?, view_option = ?, updated_at = ? WHERE id = ?").run(hide, viewOption, stamp, id);
}

export function deleteInput(db: Db, id: number): void {
  db.prepare("DELETE FROM input_cards WHERE id = ?").run(id);
}

/** The cards holding a value or a file of the field (their answers change with it). */
export function cardsWithInput(db: Db, inputId: number): number[] {
  return db
    .prepare("SELECT card_id FROM content_inputs WHERE input_card_id = ? UNION SELECT card_id FROM input_files WHERE input_card_id = ?")
    .pluck()
    .all(inputId, inputId) as number[];
}

// ---- options ----------------------------------------------------------------------------

export function optionById(db: Db, id: number): OptionRow | undefined {
  return db.prepare("SELECT * FROM option_selects WHERE id = ?").get(id) as OptionRow | undefined;
}

export function optionsOf(db: Db, inputId: number): OptionRow[] {
  return db.prepare("SELECT * FROM option_selects WHERE input_card_id = ? ORDER BY id").all(inputId) as OptionRow[];
}

export function insertOption(db: Db, inputId: number, content: string, color: string): number {
  return Number(db.prepare("INSERT INTO option_selects (input_card_id, content, color) VALUES (?, ?, ?)").run(inputId, content, color).lastInsertRowid);
}

export function updateOption(db: Db, id: number, content: string, color: string): void {
  db.prepare("UPDATE option_selects SET content = ?, color = ? WHERE id = ?").run(content, color, id);
}

export function deleteOption(db: Db, id: number): void {
  db.prepare("DELETE FROM option_selects WHERE id = ?").run(id);
}

export function cardsWithOption(db: Db, optionId: number): number[] {
  return db.prepare("SELECT card_id FROM content_inputs WHERE option_select_id = ?").pluck().all(optionId) as number[];
}

// ---- values -----------------------------------------------------------------------------

export function contentById(db: Db, id: number): ContentRow | undefined {
  return db.prepare("SELECT * FROM content_inputs WHERE id = ?").get(id) as ContentRow | undefined;
}

export function contentOf(db: Db, cardId: number, inputId: number): ContentRow | undefined {
  return db.prepare("SELECT * FROM content_inputs WHERE card_id = ? AND input_card_id = ?").get(cardId, inputId) as ContentRow | undefined;
}

export type ContentValue = Pick<ContentRow, "content" | "option_select_id" | "relation_card_id" | "relation_environment_id" | "currency_code" | "country_code">;

/** Writes the card's one value of the field, making it the first time; answers its id. */
export function putContent(db: Db, cardId: number, inputId: number, value: ContentValue, stamp: string): number {
  db.prepare(
    `INSERT INTO content_inputs (card_id, input_card_id, content, option_select_id, relation_card_id, relation_environment_id, currency_code, country_code, created_at, updated_at)
     VALUES (@card_id, @input_card_id, @content, @option_select_id, @relation_card_id, @relation_environment_id, @currency_code, @country_code, @stamp, @stamp)
     ON CONFLICT (card_id, input_card_id) DO UPDATE SET content = excluded.content, option_select_id = excluded.option_select_id,
       relation_card_id = excluded.relation_card_id, relation_environment_id = excluded.relation_environment_id,
       currency_code = excluded.currency_code, country_code = excluded.country_code, updated_at = excluded.updated_at`,
  ).run({ ...value, card_id: cardId, input_card_id: inputId, stamp });
  return contentOf(db, cardId, inputId)!.id;
}

export function deleteContent(db: Db, id: number): void {
  db.prepare("DELETE FROM content_inputs WHERE id = ?").run(id);
}

export function setContentReadOnly(db: Db, id: number, readOnly: boolean): void {
  db.prepare("UPDATE content_inputs SET read_only = ? WHERE id = ?").run(readOnly ? 1 : 0, id);
}

// ---- files ------------------------------------------------------------------------------

export function inputFileById(db: Db, id: number): InputFileRow | undefined {
  return db.prepare("SELECT * FROM input_files WHERE id = ?").get(id) as InputFileRow | undefined;
}

export function inputFileByPath(db: Db, path: string): InputFileRow | undefined {
  return db.prepare("SELECT * FROM input_files WHERE path = ?").get(path) as InputFileRow | undefined;
}

export function insertInputFile(db: Db, row: Omit<InputFileRow, "id">): number {
  return Number(
    db
      .prepare(
        `INSERT INTO input_files (card_id, input_card_id, content_inputs_id, user_id, path, name, extension, mime, size_bytes, created_at)
         VALUES (@card_id, @input_card_id, @content_inputs_id, @user_id, @path, @name, @extension, @mime, @size_bytes, @created_at)`,
      )
      .run(row).lastInsertRowid,
  );
}

export function deleteInputFile(db: Db, id: number): void {
  db.prepare("DELETE FROM input_files WHERE id = ?").run(id);
}

function filesOfCard(db: Db, cardId: number): InputFileRow[] {
  return db.prepare("SELECT * FROM input_files WHERE card_id = ? ORDER BY id").all(cardId) as InputFileRow[];
}

// ---- the subtask table's columns ---------------------------------------------------------

export function showInputTasksOf(db: Db, environmentId: number): { id: number; input_card_id: number; type: string }[] {
  return db
    .prepare(
      `SELECT s.id, s.input_card_id, i.type FROM show_input_tasks s JOIN input_cards i ON i.id = s.input_card_id
       WHERE s.environment_id = ? ORDER BY s.id`,
    )
    .all(environmentId) as { id: number; input_card_id: number; type: string }[];
}

export function addShowInputTask(db: Db, environmentId: number, inputId: number): void {
  db.prepare("INSERT OR IGNORE INTO show_input_tasks (environment_id, input_card_id) VALUES (?, ?)").run(environmentId, inputId);
}

export function removeShowInputTask(db: Db, environmentId: number, inputId: number): void {
  db.prepare("DELETE FROM show_input_tasks WHERE environment_id = ? AND input_card_id = ?").run(environmentId, inputId);
}

// ---- wire forms ---------------------------------------------------------------------------

export function toWireInput(db: Db, row: InputCardRow) {
  return {
    id: row.id,
    name: row.name,
    type: row.type,
    sort: row.sort,
    hide: row.hide,
    view_option: row.view_option,
    relation_environment_id: row.relation_environment_id,
    color: row.color,
    environment_id: row.environment_id,
    enterprise_id: row.enterprise_id,
    option_selects: row.type === "select" ? optionsOf(db, row.id) : [],
  };
}

/** A file as the page reads it; `reader` is the one person the answer goes to (0 when pushed to a board). */
export function toWireInputFile(db: Db, f: InputFileRow, reader = 0) {
  return {
    id: f.id,
    upload_files_id: f.id,
    input_card_id: f.input_card_id,
    content_inputs_id: f.content_inputs_id,
    path: f.path,
    name: f.name,
    extension: f.extension,
    type: f.mime,
    size_bytes: f.size_bytes,
    url: storageOf(db)?.downloadUrl(f.path, reader) ?? null,
  };
}

/**
 * Who an answer is for: the person bound into file addresses, and whether they
 * may see a card a relation value names. Without one (pushes to a board) no
 * related card's title leaves the service.
 */
export interface InputReader {
  userId: number;
  sees: (cardId: number) => boolean;
}
const NOBODY: InputReader = { userId: 0, sees: () => false };

interface ContentJoin extends ContentRow {
  option_content: string | null;
  option_color: string | null;
  relation_title: string | null;
  relation_uuid: string | null;
}

function contentsOfCard(db: Db, cardId: number): ContentJoin[] {
  return db
    .prepare(
      `SELECT ci.*, o.content AS option_content, o.color AS option_color, rc.title AS relation_title, rc.uuid AS relation_uuid
       FROM content_inputs ci
       LEFT JOIN option_selects o ON o.id = ci.option_select_id
       LEFT JOIN cards rc ON rc.id = ci.relation_card_id AND rc.deleted_at IS NULL
       WHERE ci.card_id = ? ORDER BY ci.id`,
    )
    .all(cardId) as ContentJoin[];
}

/**
 * The card's values and files as the details and `find-by-card-id` answer them.
 * A relation to a card the reader may not see keeps its id and loses its title.
 */
export function cardInputDetails(db: Db, cardId: number, reader: InputReader = NOBODY) {
  const files = filesOfCard(db, cardId).map((f) => toWireInputFile(db, f, reader.userId));
  const content = contentsOfCard(db, cardId).map((c) => ({
    id: c.id,
    card_id: c.card_id,
    input_card_id: c.input_card_id,
    content: c.content,
    option_select_id: c.option_select_id,
    option_select: c.option_content === null ? null : { id: c.option_select_id, content: c.option_content, color: c.option_color },
    // a related card gone to the trash leaves no value
    relation_card_id: c.relation_title === null ? null : c.relation_card_id,
    relation_environment_id: c.relation_environment_id,
    relation_card: c.relation_title === null || !reader.sees(c.relation_card_id!) ? null : { id: c.relation_card_id, title: c.relation_title, uuid: c.relation_uuid },
    currency_code: c.currency_code,
    country_code: c.country_code,
    read_only: c.read_only === 1,
    upload_file: files.find((f) => f.content_inputs_id === c.id) ?? null,
  }));
  return { content, files };
}

/** The values of a card as card lists carry them (`inputs`): one entry per field with a value or files, by sort. */
export function cardInputsOf(db: Db, cardId: number, reader: InputReader = NOBODY) {
  const { content, files } = cardInputDetails(db, cardId, reader);
  const fieldIds = [...new Set([...content.map((c) => c.input_card_id), ...files.map((f) => f.input_card_id)])];
  if (fieldIds.length === 0) return [];
  const fields = db
    .prepare(`SELECT * FROM input_cards WHERE id IN (${fieldIds.map(() => "?").join(",")}) ORDER BY sort, id`)
    .all(...fieldIds) as InputCardRow[];
  return fields.map((field) => {
    const value = content.find((c) => c.input_card_id === field.id);
    const own = files.filter((f) => f.input_card_id === field.id);
    const shown =
      field.type === "select" ? (value?.option_select?.content ?? null) : field.type === "relation" ? (value?.relation_card?.title ?? null) : (value?.content ?? null);
    return {
      input_card_id: field.id,
      // the value's own id and lock, for the cells that edit it in a list
      content_id: value?.id ?? null,
      read_only: value?.read_only ?? false,
      name: field.name,
      type: field.type,
      sort: field.sort,
      hide: field.hide,
      view_option: field.view_option,
      value: field.type === "file" && own.length > 0 ? own.map((f) => f.name).join(", ") : shown,
      color: field.type === "select" ? (value?.option_select?.color ?? null) : field.type === "relation" ? field.color : null,
      content: value?.content ?? null,
      option_select_id: value?.option_select_id ?? null,
      option_select: value?.option_select ?? null,
      relation_card_id: value?.relation_card_id ?? null,
      relation_card: value?.relation_card ?? null,
      currency_code: value?.currency_code ?? null,
      country_code: value?.country_code ?? null,
      files: own,
    };
  });
}

// ---- cards a relation may name --------------------------------------------------------------

interface RelationHit {
  id: number;
  uuid: string;
  title: string;
  env_name: string;
  env_photo: string | null;
  env_color: string | null;
  pipe_name: string;
  pipe_photo: string | null;
  pipe_color: string | null;
}

/** One page of the live cards on an environment's board whose title holds the text, newest first. */
export function relationCardPage(db: Db, environmentId: number, search: string, page: number, perPage: number) {
  const where = `p.environment_id = ? AND c.deleted_at IS NULL AND pl.deleted_at IS NULL AND c.title LIKE ? ESCAPE '\\'`;
  const from = `FROM card_pivots p JOIN cards c ON c.id = p.card_id JOIN pipelines pl ON pl.id = p.pipeline_id JOIN environments e ON e.id = p.environment_id`;
  const pattern = containsPattern(search.trim());
  const total = db.prepare(`SELECT COUNT(*) ${from} WHERE ${where}`).pluck().get(environmentId, pattern) as number;
  const hits = db
    .prepare(
      `SELECT c.id, c.uuid, c.title, e.name AS env_name, e.photo AS env_photo, e.color AS env_color, pl.name AS pipe_name, pl.photo AS pipe_photo, pl.color AS pipe_color
       ${from} WHERE ${where} ORDER BY c.id DESC LIMIT ? OFFSET ?`,
    )
    .all(environmentId, pattern, perPage, (page - 1) * perPage) as RelationHit[];
  return {
    rows: hits.map((h) => ({
      id: h.id,
      uuid: h.uuid,
      title: h.title,
      environment: { name: h.env_name, photo: h.env_photo, color: h.env_color },
      pipeline: { name: h.pipe_name, photo: h.pipe_photo, color: h.pipe_color },
    })),
    current_page: page,
    last_page: Math.max(1, Math.ceil(total / perPage)),
  };
}

/** The light card search of a board: each live column with one page of its live cards whose title holds the text. */
export function lightCardColumns(db: Db, environmentId: number, search: string, page: number, perPage: number) {
  const columns = db
    .prepare("SELECT id, name FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort, id")
    .all(environmentId) as { id: number; name: string }[];
  const pattern = containsPattern(search.trim());
  const cards = db.prepare(
    `SELECT c.id, c.title, c.uuid FROM card_pivots p JOIN cards c ON c.id = p.card_id
     WHERE p.pipeline_id = ? AND c.deleted_at IS NULL AND c.title LIKE ? ESCAPE '\\' ORDER BY p.sort_card, p.id LIMIT ? OFFSET ?`,
  );
  return columns.map((column) => ({
    id: column.id,
    name: column.name,
    cards_paginated: { data: cards.all(column.id, pattern, perPage, (page - 1) * perPage) as { id: number; title: string; uuid: string }[], current_page: page },
  }));
}
