import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import type { Db } from "../db/database.js";
import { authOf, membershipOfRequest, requireAuth, requireMember } from "../auth/guards.js";
import { badRequest, forbidden, notFound } from "../errors.js";
import { environmentById, type EnvironmentRow } from "../models/boards.js";
import { socketIdOf } from "../services.js";
import { formatDate } from "../dates.js";
import { asObject, optInt, rawText, type WireObject } from "../wire.js";

export interface CardRow {
  id: number;
  uuid: string;
  enterprise_id: number;
  user_id: number;
  title: string;
  description: string;
  content: string | null;
  annotation: string | null;
  priority: string | null;
  due_date: string | null;
  start_date: string | null;
  end_date: string | null;
  date_conclusion: string | null;
  progress: string | null;
  status_changed_at: string;
  parent_card_id: number | null;
  checklist: number;
  sort: number;
  email: string;
  phone: string;
  private: number;
  deleted_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface CardPivotRow {
  id: number;
  card_id: number;
  pipeline_id: number;
  environment_id: number;
  sort_card: number;
}

const ENV_ROLE_RANK: Record<string, number> = { view: 0, comment: 1, edit: 2, complete_access: 3, owner: 4 };

export function cardById(db: Db, id: number): CardRow | undefined {
  return db.prepare("SELECT * FROM cards WHERE id = ?").get(id) as CardRow | undefined;
}

export function pivotById(db: Db, id: number): CardPivotRow | undefined {
  return db.prepare("SELECT * FROM card_pivots WHERE id = ?").get(id) as CardPivotRow | undefined;
}

/** The card in its list form. */
export function toWireCard(c: CardRow) {
  return {
    id: c.id,
    uuid: c.uuid,
    enterprise_id: c.enterprise_id,
    user_id: c.user_id,
    title: c.title,
    description: c.description,
    priority: c.priority,
    due_date: c.due_date,
    start_date: c.start_date,
    end_date: c.end_date,
    date_conclusion: c.date_conclusion,
    progress: c.progress,
    parent_card_id: c.parent_card_id,
    checklist: c.checklist,
    sort: c.sort,
    email: c.email,
    phone: c.phone,
    private: c.private,
    deleted_at: c.deleted_at,
    created_at: c.created_at,
    updated_at: c.updated_at,
  };
}

export function toWirePivot(p: CardPivotRow) {
  return { id: p.id, card_id: p.card_id, pipeline_id: p.pipeline_id, environment_id: p.environment_id, sort_card: p.sort_card };
}

/** The caller's role in an environment, or null without a membership row. */
export function environmentRoleOf(db: Db, environmentId: number, userId: number): string | null {
  const row = db
    .prepare("SELECT role_environment FROM environment_members WHERE environment_id = ? AND user_id = ?")
    .get(environmentId, userId) as { role_environment: string } | undefined;
  return row?.role_environment ?? null;
}

/** Whether the user may see the environment's board: public ones to every member of its company, private ones to their members. */
export function canSeeEnvironment(db: Db, env: EnvironmentRow, userId: number): boolean {
  if (env.deleted_at) return false;
  return env.permission === "public" || environmentRoleOf(db, env.id, userId) !== null;
}

/** The environment of the company that the caller may edit; 404 outside the company, 403 without the right. */
export function editableEnvironment(request: FastifyRequest, environmentId: number): EnvironmentRow {
  const { db } = request.server.services;
  const { enterprise } = membershipOfRequest(request);
  const { user } = authOf(request);
  const env = environmentById(db, environmentId);
  if (!env || env.enterprise_id !== enterprise.id || !canSeeEnvironment(db, env, user.id)) {
    throw notFound("Ambiente não encontrado.");
  }
  const role = environmentRoleOf(db, env.id, user.id);
  if (role !== null && (ENV_ROLE_RANK[role] ?? 0) < ENV_ROLE_RANK.edit!) {
    throw forbidden("Você não tem permissão para editar este ambiente.");
  }
  return env;
}

/** The card of the caller's company, editable in at least one of its environments. */
function editableCard(request: FastifyRequest, id: number): CardRow {
  const { db } = request.server.services;
  const { enterprise } = membershipOfRequest(request);
  const card = cardById(db, id);
  if (!card || card.deleted_at || card.enterprise_id !== enterprise.id) throw notFound("Card não encontrado.");
  const pivots = db.prepare("SELECT * FROM card_pivots WHERE card_id = ?").all(id) as CardPivotRow[];
  if (pivots.length > 0) {
    let lastError: unknown;
    for (const pivot of pivots) {
      try {
        editableEnvironment(request, pivot.environment_id);
        return card;
      } catch (error) {
        lastError = error;
      }
    }
    throw lastError;
  }
  return card;
}

const nullableText = (body: WireObject, key: string): string | null | undefined => {
  if (!(key in body)) return undefined;
  const value = body[key];
  if (value === null) return null;
  if (typeof value !== "string") throw badRequest(`${key} inválido.`);
  return value.trim() === "" ? null : value;
};

export const cardRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;
  const member = { preHandler: [requireAuth, requireMember()] };

  // Moves a card-column link to a position of a column of the same environment.
  app.put("/card/order", member, async (request) => {
    const body = asObject(request.body);
    const pivotId = optInt(body, "card_pivots_id");
    const pipelineId = optInt(body, "pipeline_id");
    const position = optInt(body, "to_position");
    if (pivotId === undefined || pipelineId === undefined || position === undefined || position < 0) {
      throw badRequest("card_pivots_id, pipeline_id e to_position são obrigatórios.");
    }
    const pivot = pivotById(db, pivotId);
    if (!pivot) throw notFound("Vínculo não encontrado.");
    const env = editableEnvironment(request, pivot.environment_id);
    const target = db.prepare("SELECT * FROM pipelines WHERE id = ? AND deleted_at IS NULL").get(pipelineId) as
      | { id: number; environment_id: number }
      | undefined;
    if (!target || target.environment_id !== env.id) throw notFound("Coluna não encontrada.");
    const { enterprise } = membershipOfRequest(request);
    const now = formatDate(app.services.clock.now());

    const result = db.transaction(() => {
      const others = db
        .prepare("SELECT * FROM card_pivots WHERE pipeline_id = ? AND id != ? ORDER BY sort_card, id")
        .all(pipelineId, pivotId) as CardPivotRow[];
      const at = Math.min(position, others.length);
      const ordered = [...others.slice(0, at), { ...pivot, pipeline_id: pipelineId }, ...others.slice(at)];
      const write = db.prepare("UPDATE card_pivots SET pipeline_id = ?, sort_card = ? WHERE id = ?");
      let seq = 0;
      ordered.forEach((p, sort) => {
        if (p.id !== pivotId && p.sort_card === sort) return;
        write.run(pipelineId, sort, p.id);
        seq = app.services.recordChange("card_pivots", p.id, "update", { ...toWirePivot(p), sort_card: sort }, {
          enterpriseId: enterprise.id,
          environmentId: env.id,
        });
      });
      db.prepare("UPDATE cards SET updated_at = ? WHERE id = ?").run(now, pivot.card_id);
      seq = app.services.recordChange("cards", pivot.card_id, "update", { id: pivot.card_id }, {
        enterpriseId: enterprise.id,
        environmentId: env.id,
      });
      return { seq, at, total: ordered.length };
    })();
    const card = toWireCard(cardById(db, pivot.card_id)!);
    app.services.trigger(
      channels.environment(enterprise.id, env.id),
      "card.moved",
      { card, card_pivot: toWirePivot(pivotById(db, pivotId)!) },
      socketIdOf(request),
    );
    return { card, to: { view_position: result.at, view_total: result.total }, seq: result.seq };
  });

  // The whole editable record of a card.
  app.put<{ Params: { id: string } }>("/card/:id", member, async (request) => {
    const id = Number(request.params.id);
    if (!Number.isInteger(id) || id <= 0) throw notFound("Card não encontrado.");
    const card = editableCard(request, id);
    const body = asObject(request.body);
    const title = rawText(body, "title");
    if (title !== undefined && title.trim() === "") throw badRequest("O título não pode ficar vazio.");
    const parent = body.parent_card_id === null ? null : optInt(body, "parent_card_id");
    if (parent !== undefined && parent !== null) {
      const parentCard = cardById(db, Math.abs(parent));
      if (!parentCard || parentCard.enterprise_id !== card.enterprise_id || parentCard.id === card.id) {
        throw notFound("Card pai não encontrado.");
      }
    }
    const next: CardRow = {
      ...card,
      title: title ?? card.title,
      description: rawText(body, "description") ?? card.description,
      email: rawText(body, "email") ?? card.email,
      phone: rawText(body, "phone") ?? card.phone,
      priority: nullableText(body, "priority") === undefined ? card.priority : nullableText(body, "priority")!,
      date_conclusion:
        nullableText(body, "date_conclusion") === undefined ? card.date_conclusion : nullableText(body, "date_conclusion")!,
      due_date: nullableText(body, "due_date") === undefined ? card.due_date : nullableText(body, "due_date")!,
      parent_card_id: parent === undefined ? card.parent_card_id : parent === null ? null : Math.abs(parent),
      updated_at: formatDate(app.services.clock.now()),
    };
    const { enterprise } = membershipOfRequest(request);
    const seq = db.transaction(() => {
      db.prepare(
        `UPDATE cards SET title = ?, description = ?, email = ?, phone = ?, priority = ?, date_conclusion = ?,
           due_date = ?, parent_card_id = ?, updated_at = ? WHERE id = ?`,
      ).run(next.title, next.description, next.email, next.phone, next.priority, next.date_conclusion, next.due_date,
        next.parent_card_id, next.updated_at, id);
      return app.services.recordChange("cards", id, "update", toWireCard(next), { enterpriseId: enterprise.id });
    })();
    const wire = toWireCard(cardById(db, id)!);
    const envIds = (db.prepare("SELECT DISTINCT environment_id FROM card_pivots WHERE card_id = ?").pluck().all(id) as number[]);
    for (const envId of envIds) {
      app.services.trigger(channels.environment(enterprise.id, envId), "card.updated", { card: wire }, socketIdOf(request));
    }
    return { card: wire, seq };
  });
};
