import type { FastifyInstance, FastifyRequest } from "fastify";
import { authOf, membershipOfRequest, pathText } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { conflict, notFound, type HttpError } from "../errors.js";
import { lockOf, noteById, noteByUuid, notePeople, isSharedWith, type NoteFolderRow, type NoteLockRow, type NoteRow } from "../models/notes.js";
import { userById } from "../models/users.js";
import { tagChannel } from "../push/channels.js";
import { socketIdOf } from "../services.js";
import { isUuid } from "../wire.js";

/** A note id of a path: a positive whole number, or (where allowed) a uuid. */
const POSITIVE = /^[1-9]\d{0,15}$/;

/** Whether the user owns the note or it is shared with them. */
export const mayAccessNote = (db: Db, note: NoteRow, userId: number) => note.user_id === userId || isSharedWith(db, note.id, userId);

/**
 * The note named in the path, inside the caller's company and open to them
 * (owner or shared); anything else is "not found", so ids of other people's
 * notes reveal nothing.
 */
export function noteOfRequest(request: FastifyRequest, name = "id", { byUuid = false } = {}): NoteRow {
  const { db } = request.server.services;
  const ref = pathText(request, name);
  const note = POSITIVE.test(ref) ? noteById(db, Number(ref)) : byUuid && isUuid(ref) ? noteByUuid(db, ref) : undefined;
  const { enterprise } = membershipOfRequest(request);
  if (!note || note.enterprise_id !== enterprise.id || !mayAccessNote(db, note, authOf(request).user.id)) throw notFound("Nota não encontrada.");
  return note;
}

/** A lock still in force, or none. */
export function liveLock(db: Db, noteId: number, now: string): NoteLockRow | undefined {
  const lock = lockOf(db, noteId);
  return lock && lock.expires_at > now ? lock : undefined;
}

export function wireLock(db: Db, lock: NoteLockRow | undefined) {
  if (!lock) return null;
  const user = userById(db, lock.user_id);
  return { locked_by: { id: lock.user_id, name: user?.name ?? "", avatar_url: user?.profile_photo_path ?? null }, locked_since: lock.locked_since, expires_at: lock.expires_at };
}

export function wireNote(db: Db, note: NoteRow, viewerId: number, now: string) {
  return {
    id: note.id,
    uuid: note.uuid,
    title: note.title,
    description: note.description,
    info: note.info,
    version: note.version,
    status: note.status,
    pinned_at: note.pinned_at,
    created_at: note.created_at,
    updated_at: note.updated_at,
    folder_note_id: note.folder_note_id,
    card_id: note.card_id,
    tag: null,
    user_id: note.user_id,
    is_owner: note.user_id === viewerId,
    users: notePeople(db, note),
    lock: wireLock(db, liveLock(db, note.id, now)),
  };
}

/** The push side of the note routes: each person with access on their user channel, the company's trash listeners, the open note's presence channel. */
export function noteEvents(app: FastifyInstance) {
  const { db, channels, settings } = app.services;
  return {
    presenceChannel: (note: NoteRow) => tagChannel(settings.deploymentTag, `presence-enterprise.${note.enterprise_id}.note.${note.id}`),
    /** To everyone with access (the given ids too, for people who just lost it). */
    toPeople(request: FastifyRequest, note: NoteRow, event: string, payload: Record<string, unknown>, alsoIds: number[] = []) {
      const ids = new Set([...notePeople(db, note).map((p) => p.id), ...alsoIds]);
      const actor = authOf(request).user.id;
      app.services.trigger([...ids].map((id) => channels.user(id)), event, { note_id: note.id, actor_id: actor, ...payload }, socketIdOf(request));
    },
    /** The company's trash lists change; ids only, never the content. */
    toCompany(request: FastifyRequest, note: NoteRow, event: "note.updated" | "note.deleted") {
      app.services.trigger(channels.enterprise(note.enterprise_id), event, { note_id: note.id, actor_id: authOf(request).user.id }, socketIdOf(request));
    },
    shareChanged(note: NoteRow, userId: number) {
      app.services.trigger(channels.enterpriseUser(note.enterprise_id, userId), "note.share.changed", { note_id: note.id });
    },
    toViewers(request: FastifyRequest, note: NoteRow, event: string, payload: Record<string, unknown>) {
      app.services.trigger(this.presenceChannel(note), event, { note_id: note.id, ...payload }, socketIdOf(request));
    },
  };
}

export function requireFound<T>(value: T | undefined, message: string): T {
  if (value === undefined) throw notFound(message);
  return value;
}

/** The refusal of a write based on a stale version, with what the note holds now. */
export function versionConflict(db: Db, noteId: number): HttpError {
  const current = noteById(db, noteId)!;
  const by = current.updated_by === null ? undefined : userById(db, current.updated_by);
  return conflict("Esta nota foi editada por outra pessoa.", {
    error: "version_conflict",
    current_version: current.version,
    title: current.title,
    description: current.description,
    updated_by: { id: by?.id ?? null, name: by?.name ?? "" },
  });
}

/** Folders as the page's tree: each with its sub-folders and the notes in it. */
export function folderTree(db: Db, folders: NoteFolderRow[], notes: NoteRow[], viewerId: number, stamp: string): unknown[] {
  const build = (parent: number | null): unknown[] =>
    folders
      .filter((f) => f.parent_id === parent)
      .map((f) => ({
        id: f.id,
        name: f.name,
        emoji: f.emoji,
        ...(f.color ? { color: f.color } : {}),
        parent_id: f.parent_id,
        children: build(f.id),
        notes: notes.filter((n) => n.folder_note_id === f.id).map((n) => wireNote(db, n, viewerId, stamp)),
      }));
  return build(null);
}
