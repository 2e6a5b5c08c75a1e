import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardRightsFor, environmentRoleFor, membershipOfRequest, reaches } from "../auth/access.js";
import type { EnvironmentRole } from "../models/roles.js";
import type { Db } from "../db/database.js";
import { notFound } from "../errors.js";
import { anyPipelineById, environmentById, pipelinesOf, toWireEnvironment, toWirePipeline, type EnvironmentRow, type PipelineRow } from "../models/boards.js";
import { ancestorsOf, environmentsOfCardTree } from "../models/card-writes.js";
import { cardById } from "../models/cards.js";
import { isCompanyMember } from "../models/card-people.js";
import { deleteNoteRow, noteById, notePeople } from "../models/notes.js";
import {
  destroyEnvironment,
  destroyPipeline,
  liveCardCountOfColumn,
  pivotsOfEnvironment,
  placementsOf,
  TRASH_LISTS,
  TRASH_SORTS,
  trashedCardEnvironments,
  trashedCardIdsOf,
  trashedEnvironmentsOf,
  trashedNoteIdsOf,
  trashedPipelinesOf,
  trashPage,
  untrashEnvironment,
  untrashPipelineInPlace,
  type Destroyed,
  type TrashList,
} from "../models/trash.js";
import { socketIdOf } from "../services.js";
import { wire } from "../wire.js";
import { logCard, logPivot, nowStamp } from "./card-support.js";
import { announceEnvironment, environmentChannels } from "./environment-events.js";
import { noteEvents } from "./note-support.js";
import { cardReach, columnReach, environmentReach, TRASH_KINDS, trashEntries } from "./trash-rights.js";

/** An empty or missing query value takes the default (the page sends some as empty text). */
const blank = (value: unknown) => (value === "" || value === null ? undefined : value);
const MAX_WORDS = 20;

const listQuery = (list: TrashList) => {
  const sorts = Object.keys(TRASH_SORTS[list]) as [string, ...string[]];
  return z
    .object({
      page: z.preprocess(blank, wire.int("Página inválida.").min(1, "Página inválida.").max(1_000_000, "Página inválida.").default(1)),
      per_page: z.preprocess(blank, wire.int("Quantidade inválida.").min(1, "Quantidade inválida.").max(100, "No máximo 100 por página.").default(10)),
      search: z.preprocess(
        (value) => value ?? "",
        wire.text(200).refine((text) => text.split(/\s+/).filter(Boolean).length <= MAX_WORDS, `Pesquise com até ${MAX_WORDS} palavras.`),
      ),
      from: z.preprocess(blank, wire.day().optional()),
      to: z.preprocess(blank, wire.day().optional()),
      order: z.preprocess(blank, z.enum(["asc", "desc"], "Use asc ou desc.").default("desc")),
      sortBy: z.preprocess(blank, z.enum(sorts, `Ordene por ${sorts.join(", ")}.`).default("deleted_at")),
      // the cards list only (elsewhere dropped with any other unknown key); the select's "all" is no filter
      ...(list === "cards" ? { responsible: z.preprocess((v) => (v === "all" ? undefined : blank(v)), wire.id("Responsável inválido.").optional()) } : {}),
    })
    .refine((q) => !q.from || !q.to || q.from <= q.to, { path: ["to"], message: "A data final vem antes da inicial." });
};
type ListQuery = z.infer<ReturnType<typeof listQuery>> & { responsible?: number };

const Items = z.object({ itens: z.array(wire.id()).min(1).max(100) });
type ItemsBody = z.infer<typeof Items>;

/** The lists are the company's staff's; each shows only what its reader may bring back. */
const staff = { company: "manager" as const };
/** Restores and deletes check each entry (trash-rights.ts); the note page and task details call them too. */
const member = { company: "member" as const };

/** The ids of each list the user may manage, the source of the lists and of their counts. */
function manageable(db: Db, enterpriseId: number, userId: number): Record<TrashList, number[]> {
  // the cards of one board share the reader's role there: weighed once per environment
  const roles = new Map<number, EnvironmentRole | null>();
  const roleIn = (environmentId: number) => {
    if (!roles.has(environmentId)) {
      const env = environmentById(db, environmentId);
      roles.set(environmentId, env && env.enterprise_id === enterpriseId ? environmentRoleFor(db, env, userId) : null);
    }
    return roles.get(environmentId)!;
  };
  const places = trashedCardEnvironments(db, enterpriseId);
  const cardManaged = (id: number) => {
    const environments = places.get(id) ?? environmentsOfCardTree(db, id);
    // a private task, on no board: its own rules
    if (environments.length === 0) return cardReach(db, cardById(db, id)!, userId) === "manage";
    return environments.some((id) => reaches(roleIn(id), "complete_access"));
  };
  return {
    cards: trashedCardIdsOf(db, enterpriseId).filter(cardManaged),
    pipelines: trashedPipelinesOf(db, enterpriseId)
      .filter((column) => columnReach(db, column, userId) === "manage")
      .map((column) => column.id),
    environments: trashedEnvironmentsOf(db, enterpriseId)
      .filter((env) => environmentReach(db, env, userId) === "manage")
      .map((env) => env.id),
    notes: trashedNoteIdsOf(db, enterpriseId, userId),
  };
}

/** Rows as the trash shows them; places and cards the reader cannot open are left out. */
function trashRows(db: Db, userId: number) {
  const opens = (environmentId: number) => {
    const env = environmentById(db, environmentId);
    return env !== undefined && environmentRoleFor(db, env, userId) !== null;
  };
  return {
    cards: (id: number) => {
      const card = cardById(db, id)!;
      // a subtask shows where its task is
      const tree = [card, ...ancestorsOf(db, id).reverse()];
      const placements = (tree.map((c) => placementsOf(db, c.id)).find((list) => list.length > 0) ?? []).filter((p) => opens(p.environment_id));
      return {
        id: card.id,
        uuid: card.uuid,
        title: card.title,
        deleted_at: card.deleted_at,
        pipeline_id: placements[0]?.pipeline_id ?? null,
        card_pivots_filtered: placements.map((p) => ({ pipeline_id: p.pipeline_id, environment: p.environment, column: p.column })),
      };
    },
    pipelines: (id: number) => {
      const column = anyPipelineById(db, id)!;
      const env = environmentById(db, column.environment_id)!;
      return {
        id: column.id,
        name: column.name,
        deleted_at: column.deleted_at,
        environment: { name: env.name, photo: env.photo, color: env.color },
        cards_count: liveCardCountOfColumn(db, column.id),
      };
    },
    environments: (id: number) => {
      const env = environmentById(db, id)!;
      return { id: env.id, name: env.name, photo: env.photo, color: env.color, visibility: env.permission === "private" ? "privado" : "público", deleted_at: env.deleted_at };
    },
    notes: (id: number) => {
      const note = noteById(db, id)!;
      const card = note.card_id === null ? undefined : cardById(db, note.card_id);
      const shown = card && cardRightsFor(db, card, userId) !== null ? { title: card.title } : null;
      return { id: note.id, title: note.title, info: note.info, deleted_at: note.updated_at, card: shown };
    },
  } satisfies Record<TrashList, (id: number) => unknown>;
}

/** Logs what a deletion for good took along, for the sync of other devices; answers the last `seq`. */
function logDestroyed(app: FastifyInstance, gone: Destroyed, enterpriseId: number, userId: number): number {
  let seq = 0;
  for (const p of gone.pivots) seq = logPivot(app, p, enterpriseId, "delete");
  for (const id of gone.cards) seq = logCard(app, { id, enterprise_id: enterpriseId }, "delete", userId);
  return seq;
}

/**
 * `manageable`, kept per reader until the next write to the database: it
 * weighs every entry of the trash, and a reader scrolling a long list asks
 * for page after page with nothing changed in between.
 */
const lastManageable = new WeakMap<Db, Map<string, { changes: number; ids: Record<TrashList, number[]> }>>();
function manageableNow(db: Db, enterpriseId: number, userId: number): Record<TrashList, number[]> {
  const changes = db.prepare("SELECT total_changes()").pluck().get() as number;
  let byReader = lastManageable.get(db);
  if (!byReader) lastManageable.set(db, (byReader = new Map()));
  const key = `${enterpriseId}:${userId}`;
  const kept = byReader.get(key);
  if (kept?.changes === changes) return kept.ids;
  const ids = manageable(db, enterpriseId, userId);
  byReader.set(key, { changes, ids });
  return ids;
}

const counted = (n: number, one: string, many: string) => (n === 1 ? one : `${n} ${many}`);

/**
 * The company trash: its four lists, and bringing back or deleting for good
 * columns, environments and notes (cards: card-trash.ts; the notes restore:
 * notes.ts). Each change is logged for the sync and told to the company.
 */
export const trashRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  for (const list of TRASH_LISTS) {
    app.get(`/trash/${list}`, { config: { access: staff, query: listQuery(list) } }, async (request) => {
      const query = request.query as ListQuery;
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      if (query.responsible !== undefined && !isCompanyMember(db, enterprise.id, query.responsible)) throw notFound("Responsável não encontrado na empresa.");
      const ids = manageableNow(db, enterprise.id, user.id);
      const words = [...new Set(query.search.split(/\s+/).filter(Boolean))];
      const { ids: pageIds, total } = trashPage(db, list, {
        ids: ids[list],
        words,
        from: query.from,
        to: query.to,
        responsible: query.responsible,
        sort: query.sortBy,
        order: query.order,
        page: query.page,
        perPage: query.per_page,
      });
      const row: (id: number) => unknown = trashRows(db, user.id)[list];
      return {
        data: pageIds.map(row),
        current_page: query.page,
        last_page: Math.max(1, Math.ceil(total / query.per_page)),
        per_page: query.per_page,
        total,
        counts: { cards: ids.cards.length, pipelines: ids.pipelines.length, environments: ids.environments.length, notes: ids.notes.length },
      };
    });
  }

  const entries = <Row>(request: FastifyRequest, kind: Parameters<typeof trashEntries<Row>>[1]) =>
    trashEntries(db, kind, (request.body as ItemsBody).itens, membershipOfRequest(request).enterprise.id, authOf(request).user.id);

  /** A column's change as the board's sync reads it. */
  const logColumn = (column: PipelineRow, op: "update" | "delete") =>
    app.services.recordChange("pipelines", column.id, op, toWirePipeline(column), { enterpriseId: column.enterprise_id, environmentId: column.environment_id });

  // Back at the place it had; its cards never left it.
  app.post<{ Body: ItemsBody }>("/trash/restore/pipeline", { config: { access: member, body: Items } }, async (request) => {
    const columns = entries(request, TRASH_KINDS.pipeline);
    const stamp = nowStamp(app);
    let seq = 0;
    const restored = db.transaction(() =>
      columns.map((column) => {
        untrashPipelineInPlace(db, column.id, stamp);
        const back = anyPipelineById(db, column.id)!;
        seq = logColumn(back, "update");
        return back;
      }),
    )();
    for (const column of restored) {
      announceEnvironment(app, environmentById(db, column.environment_id)!, "pipeline.restored", { pipeline: toWirePipeline(column) }, socketIdOf(request));
    }
    return { message: counted(restored.length, "Coluna restaurada.", "colunas restauradas."), seq };
  });

  app.delete<{ Body: ItemsBody }>("/trash/pipeline", { config: { access: member, body: Items } }, async (request) => {
    const columns = entries(request, TRASH_KINDS.pipeline);
    const { user } = authOf(request);
    let seq = 0;
    db.transaction(() => {
      for (const column of columns) {
        const gone = destroyPipeline(db, column.id);
        logDestroyed(app, gone, column.enterprise_id, user.id);
        seq = logColumn(column, "delete");
      }
    })();
    for (const column of columns) {
      const env = environmentById(db, column.environment_id)!;
      announceEnvironment(app, env, "pipeline.deleted", { environment_id: env.id, pipeline_id: column.id }, socketIdOf(request));
    }
    return { message: counted(columns.length, "Coluna excluída.", "colunas excluídas."), seq };
  });

  /** What the company hears of an environment: the record without anyone's own role. */
  const sharedRecord = (env: EnvironmentRow) => {
    const record: Record<string, unknown> = toWireEnvironment(env, null);
    for (const own of ["role_environment", "user_permission", "is_favorite"]) delete record[own];
    return record;
  };

  // With the cards that went to the trash with it; its columns and links never left.
  app.post<{ Body: ItemsBody }>("/trash/restore/environment", { config: { access: member, body: Items } }, async (request) => {
    const envs = entries(request, TRASH_KINDS.environment);
    const { user } = authOf(request);
    const stamp = nowStamp(app);
    let seq = 0;
    db.transaction(() => {
      for (const env of envs) {
        const scope = { enterpriseId: env.enterprise_id, environmentId: env.id };
        for (const id of untrashEnvironment(db, env, stamp)) logCard(app, { id, enterprise_id: env.enterprise_id }, "create", user.id);
        // the sync hid the board's columns and links while the environment was gone
        for (const column of pipelinesOf(db, env.id)) logColumn(column, "update");
        for (const p of pivotsOfEnvironment(db, env.id)) logPivot(app, p, env.enterprise_id, "update");
        seq = app.services.recordChange("environments", env.id, "update", { id: env.id }, scope);
      }
    })();
    for (const env of envs) {
      const back = environmentById(db, env.id)!;
      announceEnvironment(app, back, "environment.restored", { environment: sharedRecord(back) }, socketIdOf(request));
    }
    return { message: counted(envs.length, "Ambiente restaurado.", "ambientes restaurados."), seq };
  });

  app.delete<{ Body: ItemsBody }>("/trash/environment", { config: { access: member, body: Items } }, async (request) => {
    const envs = entries(request, TRASH_KINDS.environment);
    const { user } = authOf(request);
    // its readers, as the deletion into the trash told them, while they are still known
    const audiences = envs.map((env) => environmentChannels(app, env));
    let seq = 0;
    db.transaction(() => {
      for (const env of envs) {
        const gone = destroyEnvironment(db, env.id);
        logDestroyed(app, gone, env.enterprise_id, user.id);
        seq = app.services.recordChange("environments", env.id, "delete", { id: env.id }, { enterpriseId: env.enterprise_id, environmentId: env.id });
      }
    })();
    envs.forEach((env, i) => app.services.trigger(audiences[i]!, "environment.deleted", { environment_id: env.id }, socketIdOf(request)));
    return { message: counted(envs.length, "Ambiente excluído.", "ambientes excluídos."), seq };
  });

  const events = noteEvents(app);
  app.delete<{ Body: ItemsBody }>("/trash/note", { config: { access: member, body: Items } }, async (request) => {
    const notes = entries(request, TRASH_KINDS.note);
    const people = new Map<number, number[]>(notes.map((note) => [note.id, notePeople(db, note).map((p) => p.id)]));
    let seq = 0;
    db.transaction(() => {
      for (const note of notes) {
        deleteNoteRow(db, note.id);
        seq = app.services.recordChange("notes", note.id, "delete", { id: note.id }, { enterpriseId: note.enterprise_id });
      }
    })();
    for (const note of notes) {
      const ids = people.get(note.id) ?? [];
      events.toPeople(request, note, "note.deleted", {}, ids);
      events.toCompany(request, note, "note.deleted");
      app.services.accessChanged(ids);
    }
    return { message: counted(notes.length, "Nota excluída.", "notas excluídas."), seq };
  });
};
