import type { FastifyInstance, FastifyRequest, RouteOptions } from "fastify";
import type { ZodType } from "zod";
import type { Db } from "../db/database.js";
import { badRequest, forbidden, HttpError, notFound, unauthorized } from "../errors.js";
import { environmentById, environmentMemberRole, type EnvironmentRow } from "../models/boards.js";
import { isCompanyMember, responsibleEntry, rootCardId } from "../models/card-people.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import type { InputReader } from "../models/custom-fields.js";
import {
  enterpriseById,
  enterpriseByUuid,
  membershipOf,
  ROLE_RANK,
  type EnterpriseRole,
  type Membership,
} from "../models/enterprises.js";
import { ENVIRONMENT_ROLE_RANK, type EnvironmentRole } from "../models/roles.js";
import { isStaff, userById, type UserRow } from "../models/users.js";
import { isUuid, parseWith, type FieldErrorsForm } from "../wire.js";
import { bearerOf, findToken, type TokenRow } from "../models/tokens.js";
import { findStaffToken } from "../models/staff-tokens.js";

/** Where a route finds its company: a numeric id or a uuid, undefined when the request names none. */
export type CompanyLocator = (request: FastifyRequest) => number | string | undefined;
/** The environments a route's target lives in (404 from the locator when the target does not exist). */
export type EnvironmentLocator = (request: FastifyRequest) => number[];
/**
 * The card a route's target is or lies under (404 from the locator when it
 * does not exist). A route that makes a card answers the environments of the
 * column it goes into instead, when it goes on a board rather than under a card.
 */
export type CardLocator = (request: FastifyRequest) => CardRow | { environments: number[] };

/** What a person may do with a card. */
export interface CardRights {
  view: boolean;
  comment: boolean;
  edit: boolean;
}
export type CardRight = keyof CardRights;

/**
 * Who may call a route. Every route declares one in `config.access`; the
 * server refuses to start otherwise.
 * - "public": anyone;
 * - "user": a signed-in, active account;
 * - "staff": a staff token of the back office's own sign-in (a product token is refused);
 * - "user-or-staff": either kind of token, for reads both sides share;
 * - company: a member of the company with at least that role; the company is
 *   the X-Enterprise-Id header unless `from` names another place, and
 *   `optional` lets a request that names no company through as a user;
 * - environment: a member of the company in X-Enterprise-Id whose role in one
 *   of the target's environments reaches the given one;
 * - card: a member of the company in X-Enterprise-Id who holds that right on
 *   the target card (`cardRightsFor`): a card on boards by the best role in its
 *   environments, a private task by its creator and its responsibles' roles.
 *   Routes about a placement (a column, an order in it) keep the environment kind.
 */
export type Access =
  | "public"
  | "user"
  | "staff"
  | "user-or-staff"
  | { company: EnterpriseRole; from?: CompanyLocator; optional?: boolean }
  | { environment: EnvironmentRole; from: EnvironmentLocator }
  | { card: CardRight; from: CardLocator };

declare module "fastify" {
  interface FastifyContextConfig {
    access?: Access;
    /** Schema of the JSON body; the handler receives the parsed value. */
    body?: ZodType;
    /**
     * Schema of the text fields of a multipart form, which the handler reads
     * with `readMultipartForm`; a route that declares none refuses multipart
     * bodies when it declares a JSON `body`.
     */
    form?: ZodType;
    /** Schema of the query string. */
    query?: ZodType;
    /** The refusal form of the page that calls this route, when it is not the usual 422 `errors`. */
    invalidForm?: FieldErrorsForm;
  }
  interface FastifyRequest {
    auth?: AuthContext;
    membership?: Membership;
    environmentAccess?: EnvironmentAccess;
    cardAccess?: CardAccess;
  }
}

export interface AuthContext {
  user: UserRow;
  token: TokenRow;
  /** which sign-in issued the token: the product's or the back office's */
  kind: "user" | "staff";
}

export interface EnvironmentAccess {
  environment: EnvironmentRow;
  role: EnvironmentRole;
}

export interface CardAccess {
  card: CardRow;
  rights: CardRights;
  /** The best environment of a card on boards; null for a private task. */
  environment: EnvironmentAccess | null;
}

/**
 * The user's role in an environment, or null without access. The one rule
 * for every route and push channel: only members of the environment's
 * company; a membership row gives its role; without a row a public
 * environment gives "edit" and a private one nothing.
 */
export function environmentRoleFor(db: Db, env: EnvironmentRow, userId: number): EnvironmentRole | null {
  if (env.deleted_at || !membershipOf(db, env.enterprise_id, userId)) return null;
  const row = environmentMemberRole(db, env.id, userId);
  if (row) return row;
  return env.permission === "public" ? "edit" : null;
}

export const reaches = (role: EnvironmentRole | null, min: EnvironmentRole) =>
  role !== null && ENVIRONMENT_ROLE_RANK[role] >= ENVIRONMENT_ROLE_RANK[min];

/** The user's best environment (and role there) among those a card's tree is on, only those of the card's company. */
function bestEnvironmentOf(db: Db, card: CardRow, userId: number): EnvironmentAccess | null {
  let best: EnvironmentAccess | null = null;
  for (const id of environmentsOfCardTree(db, card.id)) {
    const environment = environmentById(db, id);
    if (!environment || environment.enterprise_id !== card.enterprise_id) continue;
    const role = environmentRoleFor(db, environment, userId);
    if (role && (!best || ENVIRONMENT_ROLE_RANK[role] > ENVIRONMENT_ROLE_RANK[best.role])) best = { environment, role };
  }
  return best;
}

/** The user's best role over the environments a card belongs to, or null. */
export function cardRoleFor(db: Db, card: CardRow, userId: number): EnvironmentRole | null {
  return bestEnvironmentOf(db, card, userId)?.role ?? null;
}

const VIEW_ONLY: CardRights = { view: true, comment: false, edit: false };
const ALL: CardRights = { view: true, comment: true, edit: true };

/** A responsible's role on a private task; anything but the two known roles grants viewing only. */
export function rightsOfRole(role: unknown): CardRights {
  const word = typeof role === "string" ? role.trim().toLowerCase() : "";
  if (word === "edit_content") return ALL;
  if (word === "comment") return { view: true, comment: true, edit: false };
  return VIEW_ONLY;
}

/** The caller's rights on a card with the environment they come from, or null when the card is out of reach. */
function cardReach(db: Db, card: CardRow, userId: number): Omit<CardAccess, "card"> | null {
  if (!isCompanyMember(db, card.enterprise_id, userId)) return null;
  if (environmentsOfCardTree(db, card.id).length > 0) {
    const environment = bestEnvironmentOf(db, card, userId);
    if (environment === null) return null;
    return { rights: { view: true, comment: reaches(environment.role, "comment"), edit: reaches(environment.role, "edit") }, environment };
  }
  const root = cardById(db, rootCardId(db, card.id));
  if (!root || root.private !== 1) return null;
  if (root.user_id === userId) return { rights: ALL, environment: null };
  const entry = responsibleEntry(db, card.id, userId) ?? responsibleEntry(db, root.id, userId);
  return entry ? { rights: rightsOfRole(entry.role), environment: null } : null;
}

/**
 * The caller's rights on a card, or null when the card is out of reach. A card
 * on boards takes them from the best environment role; a private task (and
 * everything under it) from its creator, else the person's role on it as a
 * responsible. Anyone else in the company does not see a private task at all.
 */
export function cardRightsFor(db: Db, card: CardRow, userId: number): CardRights | null {
  return cardReach(db, card, userId)?.rights ?? null;
}

/** The reader of a request's card answers: a related card is named only when they may see it (each card checked once). */
export function inputReaderOf(request: FastifyRequest): InputReader {
  const { db } = request.server.services;
  const userId = authOf(request).user.id;
  const seen = new Map<number, boolean>();
  return {
    userId,
    sees: (cardId) => {
      let answer = seen.get(cardId);
      if (answer === undefined) {
        const card = cardById(db, cardId);
        answer = !!card && !card.deleted_at && cardRightsFor(db, card, userId) !== null;
        seen.set(cardId, answer);
      }
      return answer;
    },
  };
}

/** Resolves the product's bearer token; undefined when absent, unknown or expired. */
export function authenticate(request: FastifyRequest): AuthContext | undefined {
  const { db, clock } = request.server.services;
  const token = bearerOf(request.headers.authorization);
  if (!token) return undefined;
  const row = findToken(db, clock.now(), token);
  if (!row) return undefined;
  const user = userById(db, row.user_id);
  if (!user || user.deleted_at) return undefined;
  return { user, token: row, kind: "user" };
}

/** Resolves a staff token of an account that is still staff; undefined otherwise. */
export function authenticateStaff(request: FastifyRequest): AuthContext | undefined {
  const { db, clock } = request.server.services;
  const token = bearerOf(request.headers.authorization);
  if (!token) return undefined;
  const row = findStaffToken(db, clock.now(), token);
  if (!row) return undefined;
  const user = userById(db, row.user_id);
  if (!user || user.deleted_at || !isStaff(db, user.id)) return undefined;
  return { user, token: { id: row.id, user_id: row.user_id, user_session_id: null, expires_at: row.expires_at }, kind: "staff" };
}

const AUTHENTICATORS: Record<"user" | "staff" | "user-or-staff", (request: FastifyRequest) => AuthContext | undefined> = {
  user: authenticate,
  staff: authenticateStaff,
  "user-or-staff": (request) => authenticate(request) ?? authenticateStaff(request),
};

/** The signed-in context of a route that declares more than "public". */
export function authOf(request: FastifyRequest): AuthContext {
  if (!request.auth) throw unauthorized();
  return request.auth;
}

/** The membership of a route with company or environment access. */
export function membershipOfRequest(request: FastifyRequest): Membership {
  if (!request.membership) throw forbidden();
  return request.membership;
}

/** The environment (and the caller's role) of a route with environment access. */
export function environmentOfRequest(request: FastifyRequest): EnvironmentAccess {
  if (!request.environmentAccess) throw forbidden();
  return request.environmentAccess;
}

/** The card (the caller's rights on it, its environment) of a route with card access. */
export function cardOfRequest(request: FastifyRequest): CardAccess {
  if (!request.cardAccess) throw forbidden();
  return request.cardAccess;
}

/** A positive whole number from the path (`:id` unless named), 0 for anything else, which no row has. */
export function pathId(request: FastifyRequest, name = "id"): number {
  const id = Number((request.params as Record<string, string | undefined>)[name]);
  return Number.isInteger(id) && id > 0 ? id : 0;
}

/** A text parameter of the path (`:uuid` unless named). */
export function pathText(request: FastifyRequest, name = "uuid"): string {
  return (request.params as Record<string, string | undefined>)[name] ?? "";
}

/** The company named by the X-Enterprise-Id scope header, or undefined without one. */
export function scopeUuid(request: FastifyRequest): string | undefined {
  const value = request.headers["x-enterprise-id"];
  const text = typeof value === "string" ? value.trim() : "";
  return text === "" ? undefined : text;
}

function companyOf(db: Db, ref: number | string) {
  if (typeof ref === "number") return enterpriseById(db, ref);
  return isUuid(ref) ? enterpriseByUuid(db, ref) : undefined;
}

/** The X-Enterprise-Id header, which must be a uuid when sent. */
function scopeHeader(request: FastifyRequest): string | undefined {
  const uuid = scopeUuid(request);
  if (uuid !== undefined && !isUuid(uuid)) throw badRequest("Cabeçalho X-Enterprise-Id inválido.");
  return uuid;
}

/** The caller's membership with at least `minRole`; 404 for a company that does not exist, 403 otherwise. */
function checkMembership(request: FastifyRequest, ref: number | string, minRole: EnterpriseRole): Membership {
  const { db } = request.server.services;
  const enterprise = companyOf(db, ref);
  if (!enterprise || enterprise.deleted_at) throw notFound("Empresa não encontrada.");
  const membership = membershipOf(db, enterprise.id, authOf(request).user.id);
  if (!membership) throw forbidden("Você não faz parte desta empresa.");
  if (ROLE_RANK[membership.role] < ROLE_RANK[minRole]) throw forbidden("Você não tem permissão para esta ação.");
  return membership;
}

function checkEnvironment(request: FastifyRequest, membership: Membership, ids: number[], minRole: EnvironmentRole) {
  const { db } = request.server.services;
  const { user } = authOf(request);
  let best: EnvironmentAccess | undefined;
  for (const id of ids) {
    const environment = environmentById(db, id);
    if (!environment || environment.enterprise_id !== membership.enterprise.id) continue;
    const role = environmentRoleFor(db, environment, user.id);
    if (role && (!best || ENVIRONMENT_ROLE_RANK[role] > ENVIRONMENT_ROLE_RANK[best.role])) best = { environment, role };
  }
  // An environment the caller cannot see does not exist for them.
  if (!best) throw notFound("Ambiente não encontrado.");
  if (ENVIRONMENT_ROLE_RANK[best.role] < ENVIRONMENT_ROLE_RANK[minRole]) {
    throw forbidden("Você não tem permissão para esta ação neste ambiente.");
  }
  return best;
}

/** A card of the request's company on which the caller holds `right`: 404 out of reach, 403 short of the right. */
export function checkCard(request: FastifyRequest, card: CardRow, right: CardRight): CardAccess {
  const { db } = request.server.services;
  const reach = card.enterprise_id === membershipOfRequest(request).enterprise.id ? cardReach(db, card, authOf(request).user.id) : null;
  if (!reach) throw notFound("Card não encontrado.");
  if (!reach.rights[right]) throw forbidden("Você não tem permissão para esta ação nesta tarefa.");
  return { card, ...reach };
}

/** Runs a route's declaration: 401, then body and query schemas (422), then company, environment or card (404/403). */
async function guard(request: FastifyRequest): Promise<void> {
  const { access, body, form, query, invalidForm } = request.routeOptions.config;
  if (access === undefined) throw new HttpError(500, "Rota sem declaração de acesso.");
  if (access !== "public") {
    const auth = AUTHENTICATORS[typeof access === "object" ? "user" : access](request);
    if (!auth) throw unauthorized();
    request.auth = auth;
  }
  // Multipart forms are read by their handler, only where the route declares one.
  if (request.isMultipart()) {
    if (body && !form) throw new HttpError(415, "Envie o corpo como JSON.");
  } else if (body) request.body = parseWith(body, request.body ?? {}, invalidForm);
  if (query) request.query = parseWith(query, request.query ?? {}, invalidForm);
  if (typeof access !== "object") return;
  if ("company" in access) {
    const ref = access.from ? access.from(request) : scopeHeader(request);
    if (ref === undefined) {
      if (access.optional) return;
      throw badRequest("Cabeçalho X-Enterprise-Id ausente.");
    }
    request.membership = checkMembership(request, ref, access.company);
    return;
  }
  const uuid = scopeHeader(request);
  if (!uuid) throw badRequest("Cabeçalho X-Enterprise-Id ausente.");
  request.membership = checkMembership(request, uuid, "member");
  if ("environment" in access) {
    request.environmentAccess = checkEnvironment(request, request.membership, access.from(request), access.environment);
    return;
  }
  const target = access.from(request);
  if ("environments" in target) {
    request.environmentAccess = checkEnvironment(request, request.membership, target.environments, access.card);
    return;
  }
  request.cardAccess = checkCard(request, target, access.card);
}

export interface DeclaredRoute {
  method: string;
  url: string;
  access: Access;
  /** Takes a JSON body (`config.body`), a multipart form (`config.form`). */
  body: boolean;
  form: boolean;
}

const isAccess = (value: unknown): value is Access =>
  value === "public" ||
  value === "user" ||
  value === "staff" ||
  value === "user-or-staff" ||
  (typeof value === "object" && value !== null && ("company" in value || "environment" in value || "card" in value));

/**
 * Installs the guard on every route registered after this call. A route
 * without an access declaration stops the server from starting. Answers the
 * list of declared routes (filled as routes are registered).
 */
export function enforceAccess(app: FastifyInstance): DeclaredRoute[] {
  const routes: DeclaredRoute[] = [];
  app.addHook("onRoute", (route: RouteOptions) => {
    const access = route.config?.access;
    const methods = Array.isArray(route.method) ? route.method : [route.method];
    if (!isAccess(access)) throw new Error(`${methods.join(",")} ${route.url} declares no access`);
    for (const method of methods) routes.push({ method, url: route.url, access, body: route.config?.body !== undefined, form: route.config?.form !== undefined });
    const own = route.preHandler ? (Array.isArray(route.preHandler) ? route.preHandler : [route.preHandler]) : [];
    route.preHandler = [guard, ...own];
  });
  return routes;
}
