// The local board read begun as the signed-in application loads on a board
// address (or, on a move to a board, as the kanban screen's module loads). The
// board itself mounts only once its code, the session and company checks are
// in, which on a busy start is seconds later; its seed then takes this read
// rather than starting its own. A read is handed over once, for the environment it was
// made for, and only when no write to the board's tables has landed since it
// began (a sync, an outbox confirmation or a sign-out's clear).
import Dexie, { type ObservabilitySet } from "dexie";
import { localDb, type LocalDatabase } from "../../core/db";
import { BOARD_PAGE_SIZE } from "./board-types";
import { inOneRead, readLocalBoard, type LocalBoard } from "./local-board";

// the outbox's rows too: a seed made ready ahead of the first render lays the open actions read beside it over it
const BOARD_TABLES = ["pipelines", "cards", "cardPivots", "pendingActions"] as const;

interface EarlyRead {
  uuid: string;
  db: LocalDatabase;
  read: Promise<LocalBoard | null>;
  stale: boolean;
  stop: () => void;
}

let early: EarlyRead | undefined;

/** The environment's service id from its stored row, read by the uuid the address names. */
async function environmentIdOf(uuid: string, db: LocalDatabase): Promise<number | undefined> {
  const row = await db.environments.where("uuid").equals(uuid).first();
  return row && row.deleted !== 1 ? row.serverId : undefined;
}

/**
 * Starts reading the board of the environment named by `uuid`; a fresh read of the same board already under
 * way is kept, any other read begun before is dropped. Answers, once the read under way is done, whether it
 * found the board's columns (false at once when there is no read).
 */
export function startEarlyBoardRead(uuid: string | null, db: LocalDatabase = localDb): Promise<boolean> {
  if (uuid && early && early.uuid === uuid && early.db === db && !early.stale) return foundBoard(early);
  early?.stop();
  early = undefined;
  if (!uuid) return Promise.resolve(false);
  const parts = BOARD_TABLES.map((table) => `idb://${db.name}/${table}/`);
  const entry: EarlyRead = {
    uuid,
    db,
    stale: false,
    stop: () => Dexie.on("storagemutated").unsubscribe(onWrite),
    read: Promise.resolve(null),
  };
  function onWrite(mutated: ObservabilitySet) {
    if (!Object.keys(mutated).some((part) => parts.some((prefix) => part.startsWith(prefix)))) return;
    entry.stale = true;
    entry.stop();
  }
  Dexie.on("storagemutated", onWrite);
  entry.read = inOneRead(db, () => environmentIdOf(uuid, db).then((id) => (id === undefined ? null : readLocalBoard(id, BOARD_PAGE_SIZE, db))));
  early = entry;
  return foundBoard(entry);
}

// a failed read is simply not handed over
const foundBoard = (entry: EarlyRead) =>
  entry.read.then(
    (board) => board !== null,
    () => false,
  );

/** The read under way, left in place, with a check that no write has landed since it began; undefined when none is fresh. */
export function peekEarlyBoardRead(db: LocalDatabase = localDb): { read: Promise<LocalBoard | null>; fresh: () => boolean } | undefined {
  const entry = early;
  if (!entry || entry.db !== db || entry.stale) return undefined;
  return { read: entry.read.catch(() => null), fresh: () => early === entry && !entry.stale };
}

/** The early read of the environment's board, when there is a fresh one; undefined otherwise. Handed over once. */
export async function takeEarlyBoardRead(environmentId: unknown, db: LocalDatabase): Promise<LocalBoard | undefined> {
  const entry = early;
  if (!entry || entry.db !== db) return undefined;
  early = undefined;
  const board = await entry.read.catch(() => null);
  entry.stop();
  if (entry.stale || !board || String(board.environmentId) !== String(environmentId)) return undefined;
  return board;
}
