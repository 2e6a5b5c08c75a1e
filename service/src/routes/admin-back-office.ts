import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, pathId, pathText } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { clientExists, listClients, ONBOARDING_STAGES, SAC_STATUSES, setFollowUp } from "../models/admin-clients.js";
import { listWorkspaces, workspaceByUuid, workspaceMembers } from "../models/admin-workspaces.js";
import { signupsBetween } from "../models/signups.js";
import { recordStaffAction } from "../models/staff-audit.js";
import { isUuid, normalizeUuid, wire } from "../wire.js";

/** The most rows one page of a back-office list holds, whatever is asked. */
export const MAX_PER_PAGE = 100;
/** The longest period the sign-ups chart reads at once. */
const MAX_SIGNUP_DAYS = 731;

const paging = {
  page: wire.int().min(1).default(1),
  per_page: wire.int().min(1).default(50).transform((n) => Math.min(n, MAX_PER_PAGE)),
};
const search = z.string().trim().max(120).optional();

const SignupsQuery = z
  .object({ from: wire.day(), to: wire.day() })
  .refine((q) => q.from <= q.to, { message: "O início deve vir antes do fim.", path: ["from"] })
  .refine((q) => (Date.parse(q.to) - Date.parse(q.from)) / 86_400_000 < MAX_SIGNUP_DAYS, { message: "Período longo demais.", path: ["from"] });

const ClientsQuery = z.object({
  search,
  status: z.enum(SAC_STATUSES, "Status inválido.").optional(),
  onboarding_stage: z.enum(ONBOARDING_STAGES, "Etapa inválida.").optional(),
  created_from: wire.day().optional(),
  created_to: wire.day().optional(),
  ...paging,
});
const FollowUp = z.object({ status: z.enum(SAC_STATUSES, "Status inválido.") });
const WorkspacesQuery = z.object({ search, ...paging });

export const adminBackOfficeRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  app.get<{ Querystring: z.infer<typeof SignupsQuery> }>(
    "/admin/dashboard/signups",
    { config: { access: "staff", query: SignupsQuery } },
    async (request) => signupsBetween(db, request.query.from, request.query.to),
  );

  app.get<{ Querystring: z.infer<typeof ClientsQuery> }>("/admin/clients", { config: { access: "staff", query: ClientsQuery } }, async (request) => {
    const q = request.query;
    return listClients(
      db,
      { search: q.search || undefined, status: q.status, onboardingStage: q.onboarding_stage, createdFrom: q.created_from, createdTo: q.created_to },
      { page: q.page, perPage: q.per_page },
    );
  });

  app.patch<{ Body: z.infer<typeof FollowUp> }>("/admin/clients/:id/sac", { config: { access: "staff", body: FollowUp } }, async (request) => {
    const id = pathId(request);
    if (!clientExists(db, id)) throw notFound("Cliente não encontrado.");
    const at = formatDate(clock.now());
    const staffId = authOf(request).user.id;
    db.transaction(() => {
      setFollowUp(db, id, request.body.status, staffId, at);
      recordStaffAction(db, staffId, "client.follow_up", `user:${id}`, { status: request.body.status }, at);
    })();
    return { message: "Status atualizado.", data: { id, sac_status: request.body.status } };
  });

  app.get<{ Querystring: z.infer<typeof WorkspacesQuery> }>(
    "/admin/workspaces",
    { config: { access: "staff", query: WorkspacesQuery } },
    async (request) => listWorkspaces(db, request.query.search || undefined, { page: request.query.page, perPage: request.query.per_page }),
  );

  app.get("/admin/workspaces/:uuid", { config: { access: "staff" } }, async (request) => {
    const uuid = pathText(request);
    const workspace = isUuid(uuid) ? workspaceByUuid(db, normalizeUuid(uuid)) : undefined;
    if (!workspace) throw notFound("Espaço não encontrado.");
    return { ...workspace, members: workspaceMembers(db, workspace.id) };
  });
};
