import { cardRightsFor, cardRoleFor, environmentRoleFor, reaches } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { forbidden, notFound } from "../errors.js";
import { anyPipelineById, environmentById, type EnvironmentRow, type PipelineRow } from "../models/boards.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import { noteById, type NoteRow } from "../models/notes.js";
import { mayAccessNote } from "./note-support.js";

/**
 * Who may bring back or delete for good each kind of trash entry: the role
 * its own delete asks for. "manage" may do both, "see" may look at the entry
 * elsewhere but not manage it (403), and anyone else is told it does not
 * exist (404), so ids of boards they cannot open reveal nothing.
 */
export type TrashReach = "manage" | "see" | null;

/** Cards: full access in one of their environments; a private task, which is on no board, the right to change it. */
export function cardReach(db: Db, card: CardRow, userId: number): TrashReach {
  const rights = cardRightsFor(db, card, userId);
  if (rights === null) return null;
  const manages = environmentsOfCardTree(db, card.id).length > 0 ? reaches(cardRoleFor(db, card, userId), "complete_access") : rights.edit;
  return manages ? "manage" : "see";
}

/** Columns: "edit" in their environment, which must be live (a trashed environment's columns come back with it). */
export function columnReach(db: Db, column: PipelineRow, userId: number): TrashReach {
  const env = environmentById(db, column.environment_id);
  const role = env ? environmentRoleFor(db, env, userId) : null;
  if (role === null) return null;
  return reaches(role, "edit") ? "manage" : "see";
}

/** Environments: their owners, by the role they held before the deletion. */
export function environmentReach(db: Db, env: EnvironmentRow, userId: number): TrashReach {
  const role = environmentRoleFor(db, { ...env, deleted_at: null }, userId);
  if (role === null) return null;
  return role === "owner" ? "manage" : "see";
}

/** Notes: their owner; someone it is shared with sees it. */
export function noteReach(db: Db, note: NoteRow, userId: number): TrashReach {
  if (note.user_id === userId) return "manage";
  return mayAccessNote(db, note, userId) ? "see" : null;
}

export interface TrashKind<Row> {
  /** The entry in the trash of this company, or undefined. */
  find(db: Db, id: number, enterpriseId: number): Row | undefined;
  reach(db: Db, row: Row, userId: number): TrashReach;
  missing: string;
  refused: string;
}

/** The row when it is in the trash of this company. */
function trashedIn<Row extends { enterprise_id: number }>(row: Row | undefined, enterpriseId: number, trashed: (row: Row) => boolean): Row | undefined {
  return row && row.enterprise_id === enterpriseId && trashed(row) ? row : undefined;
}

export const TRASH_KINDS = {
  card: {
    find: (db, id, enterpriseId) => trashedIn(cardById(db, id), enterpriseId, (card) => Boolean(card.deleted_at)),
    reach: cardReach,
    missing: "Card não encontrado na lixeira.",
    refused: "Você não tem permissão para esta ação neste ambiente.",
  } satisfies TrashKind<CardRow>,
  pipeline: {
    find: (db, id, enterpriseId) => trashedIn(anyPipelineById(db, id), enterpriseId, (column) => Boolean(column.deleted_at)),
    reach: columnReach,
    missing: "Coluna não encontrada na lixeira.",
    refused: "Você não tem permissão para esta ação neste ambiente.",
  } satisfies TrashKind<PipelineRow>,
  environment: {
    find: (db, id, enterpriseId) => trashedIn(environmentById(db, id), enterpriseId, (env) => Boolean(env.deleted_at)),
    reach: environmentReach,
    missing: "Ambiente não encontrado na lixeira.",
    refused: "Só quem é dono do ambiente pode fazer isso.",
  } satisfies TrashKind<EnvironmentRow>,
  note: {
    find: (db, id, enterpriseId) => trashedIn(noteById(db, id), enterpriseId, (note) => note.status === "Excluida"),
    reach: noteReach,
    missing: "Nota não encontrada na lixeira.",
    refused: "Só o dono da nota pode fazer isso.",
  } satisfies TrashKind<NoteRow>,
};

/**
 * The entries a restore or delete names, each checked before any is
 * touched: one that cannot be reached stops the whole request.
 */
export function trashEntries<Row>(db: Db, kind: TrashKind<Row>, ids: readonly number[], enterpriseId: number, userId: number): Row[] {
  return [...new Set(ids)].map((id) => {
    const row = kind.find(db, id, enterpriseId);
    const reach = row === undefined ? null : kind.reach(db, row, userId);
    if (row === undefined || reach === null) throw notFound(kind.missing);
    if (reach !== "manage") throw forbidden(kind.refused);
    return row;
  });
}
