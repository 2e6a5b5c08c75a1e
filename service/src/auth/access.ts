import type { FastifyInstance, FastifyRequest, RouteOptions } from "fastify";
import type { ZodType } from "zod";
import type { Db } from "../db/database.js";
import { badRequest, forbidden, HttpError, notFound, unauthorized } from "../errors.js";
import { environmentById, environmentMemberRole, type EnvironmentRow } from "../models/boards.js";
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

/** Where a route finds its company: a numeric id or a uuid, undefined when the request names none. */
export type CompanyLocator = (request: FastifyRequest) => number | string | undefined;
/** The environments a route's target lives in (404 from the locator when the target does not exist). */
export type EnvironmentLocator = (request: FastifyRequest) => number[];

/**
 * Who may call a route. Every route declares one in `config.access`; the
 * server refuses to start otherwise.
 * - "public": anyone;
 * - "user": a signed-in, active account;
 * - "staff": a signed-in account of the service's own staff (the back office);
 * - company: a member of the company with at least that role; the company is
 *   the X-Enterprise-Id header unless `from` names another place, and
 *   `optional` lets a request that names no company through as a user;
 * - environment: a member of the company in X-Enterprise-Id whose role in one
 *   of the target's environments reaches the given one.
 */
export type Access =
  | "public"
  | "user"
  | "staff"
  | { company: EnterpriseRole; from?: CompanyLocator; optional?: boolean }
  | { environment: EnvironmentRole; from: EnvironmentLocator };

declare module "fastify" {
  interface FastifyContextConfig {
    access?: Access;
    /** Schema of the JSON body; the handler receives the parsed value. */
    body?: ZodType;
    /** Schema of the query string. */
    query?: ZodType;
    /** The refusal form of the page that calls this route, when it is not the usual 422 `errors`. */
    invalidForm?: FieldErrorsForm;
  }
  interface FastifyRequest {
    auth?: AuthContext;
    membership?: Membership;
    environmentAccess?: EnvironmentAccess;
  }
}

export interface AuthContext {
  user: UserRow;
  token: TokenRow;
}

export interface EnvironmentAccess {
  environment: EnvironmentRow;
  role: EnvironmentRole;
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

/** Resolves the bearer token; undefined when absent, unknown or expired. */
export function authenticate(request: FastifyRequest): AuthContext | undefined {
  const { db, clock } = request.server.services;
  const token = bearerOf(request.headers.authorization);
  if (!token) return undefined;
  const row = findToken(db, clock.now(), token);
  if (!row) return undefined;
  const user = userById(db, row.user_id);
  if (!user || user.deleted_at) return undefined;
  return { user, token: row };
}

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

/** Runs a route's declaration: 401, then body and query schemas (422), then company and environment (404/403). */
async function guard(request: FastifyRequest): Promise<void> {
  const { access, body, query, invalidForm } = request.routeOptions.config;
  if (access === undefined) throw new HttpError(500, "Rota sem declaração de acesso.");
  if (access !== "public") {
    const auth = authenticate(request);
    if (!auth) throw unauthorized();
    request.auth = auth;
    if (access === "staff" && !isStaff(request.server.services.db, auth.user.id)) throw forbidden("Acesso restrito à equipe Vorn.");
  }
  // Multipart forms are read by their handler.
  if (body && !request.isMultipart()) request.body = parseWith(body, request.body ?? {}, invalidForm);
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
  request.environmentAccess = checkEnvironment(request, request.membership, access.from(request), access.environment);
}

export interface DeclaredRoute {
  method: string;
  url: string;
  access: Access;
}

const isAccess = (value: unknown): value is Access =>
  value === "public" ||
  value === "user" ||
  value === "staff" ||
  (typeof value === "object" && value !== null && ("company" in value || "environment" in value));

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
    for (const method of methods) routes.push({ method, url: route.url, access });
    const own = route.preHandler ? (Array.isArray(route.preHandler) ? route.preHandler : [route.preHandler]) : [];
    route.preHandler = [guard, ...own];
  });
  return routes;
}
