import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { HttpError } from "../errors.js";
import {
  deletePipeline,
  environmentById,
  environmentHasCards,
  insertEnvironment,
  insertPipeline,
  pipelinesOf,
  toWireEnvironment,
  toWirePipeline,
  updateEnvironmentLook,
} from "../models/boards.js";
import {
  createCompany,
  enterpriseById,
  lastCompany,
  toWireEnterprise,
  roleOf,
  updateCompanyLook,
  type EnterpriseRole,
  type EnterpriseRow,
} from "../models/enterprises.js";
import { reservedInviteOf } from "../models/enterprise-connections.js";
import { acceptConnection } from "./enterprise-connections.js";
import { deleteFile, insertFile } from "../models/files.js";
import { INVITATION_DAYS, insertInvitation, pendingInvitationOf, renewInvitation } from "../models/invitations.js";
import { completeStep, finishOnboarding, onboardingOf, toWireStatus } from "../models/onboarding.js";
import { startInCompany, userByEmail, userById } from "../models/users.js";
import { socketIdOf } from "../services.js";
import { fieldErrors, wire } from "../wire.js";
import { announceEnvironment } from "./environment-events.js";
import { readMultipartForm, takePicture, type Picture } from "../multipart-form.js";

const DEFAULT_STAGES = [
  { name: "Pendente", color: "#2563eb" },
  { name: "Em progresso", color: "#65a30d" },
  { name: "Concluído", color: "#e11d48" },
];

const CompanyName = wire.text(120, "Nome muito longo.");
const CompanyForm = z.object({ name: CompanyName.optional() });

interface EnterpriseForm {
  name?: string;
  photo?: { mime: string; bytes: Buffer };
}

/** The workspace step's form: multipart (name, photo file) or JSON (name). */
async function readEnterpriseForm(request: FastifyRequest): Promise<EnterpriseForm> {
  if (!request.isMultipart()) return { name: (request.body as z.infer<typeof CompanyForm>).name || undefined };
  const { fields, files } = await readMultipartForm<typeof CompanyForm, Picture>(request, { files: { photo: takePicture("photo") } });
  return { name: fields.name || undefined, photo: files[0]?.value };
}

const Invites = z.object({
  invites: z
    .array(z.object({ email: wire.email("E-mail inválido."), role: z.enum(["owner", "manager", "member"], "Papel inválido.").default("member") }), "Informe ao menos um convite.")
    .min(1, "Informe ao menos um convite.")
    .max(50, "No máximo 50 convites por vez."),
});

const Stage = z.object({
  name: z.string().trim().max(120).default(""),
  sort: wire.int().optional(),
  photo: z.string().trim().max(32).nullable().optional(),
  color: z.string().nullable().optional(),
});
const EnvironmentForm = z.object({
  name: wire.text(120, "Nome muito longo.").min(1, "Digite o nome do seu ambiente de trabalho para continuar."),
  color: z.string().nullable().optional(),
  photo: z.string().trim().max(32).default(""),
  pipelines: z.array(Stage).max(50).default([]),
});
const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;
const colorOrNull = (c: string | null | undefined) => (c && HEX_COLOR.test(c) ? c : null);

/** The file uuid of a picture this service stores, from its address. */
const storedFileUuid = (origin: string, photo: string | null) =>
  photo?.startsWith(`${origin}/api/files/`) ? photo.slice(`${origin}/api/files/`.length) : undefined;

export const onboardingRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail } = app.services;
  const owner = { company: "owner" } as const;
  // The new company of an account that signed up through a connection invitation accepts it.
  const acceptReservedConnection = (company: EnterpriseRow) => {
    const user = userById(db, company.owner_id);
    const invite = user ? reservedInviteOf(db, user.id, clock.now()) : undefined;
    if (!user || !invite || invite.recipient_email !== user.email.toLowerCase() || !user.email_verified_at) return undefined;
    try {
      return acceptConnection(app.services, invite, user, company);
    } catch (refused) {
      // The company is made either way; a refused connection stays an open invitation.
      if (refused instanceof HttpError) return undefined;
      throw refused;
    }
  };
  const statusAnswer = (enterpriseId: number) => toWireStatus(onboardingOf(db, enterpriseId), true);

  // Without a scope header: the user's last company, or the wizard's start when they have none.
  app.get("/onboarding/status", { config: { access: { company: "member", optional: true } } }, async (request) => {
    const enterprise = request.membership?.enterprise ?? lastCompany(db, authOf(request).user);
    if (!enterprise) return toWireStatus(undefined, false);
    return { ...statusAnswer(enterprise.id), enterprise_id: enterprise.id, enterprise_uuid: enterprise.uuid };
  });

  // The workspace step: names the scoped company, or creates the user's new company when there is none in scope.
  app.put(
    "/onboarding/enterprise",
    { config: { access: { company: "owner", optional: true }, body: CompanyForm, form: CompanyForm } },
    async (request) => {
      const { user } = authOf(request);
      const m = request.membership;
      const form = await readEnterpriseForm(request);
      if (!m && !form.name) throw fieldErrors({ name: "Informe o nome do espaço de trabalho." });
      const stamp = formatDate(clock.now());
      const origin = app.services.publicOrigin;
      const { enterpriseId, seq } = db.transaction(() => {
        const photo = form.photo ? `${origin}/api/files/${insertFile(db, user.id, form.photo.mime, form.photo.bytes, stamp)}` : undefined;
        if (m) {
          const id = m.enterprise.id;
          // The picture it replaces is nobody's any more.
          const replaced = photo ? storedFileUuid(origin, m.enterprise.photo) : undefined;
          if (replaced) deleteFile(db, replaced);
          updateCompanyLook(db, id, form.name, photo, stamp);
          completeStep(db, id, "update_enterprise");
          return { enterpriseId: id, seq: app.services.recordChange("enterprises", id, "update", { name: form.name, photo }, { enterpriseId: id }) };
        }
        const id = createCompany(db, user.id, form.name as string, photo ?? null, stamp);
        completeStep(db, id, "update_enterprise");
        startInCompany(db, user.id, id, stamp);
        return { enterpriseId: id, seq: app.services.recordChange("enterprises", id, "create", { id, name: form.name }, { enterpriseId: id }) };
      })();
      const enterprise = enterpriseById(db, enterpriseId);
      if (!enterprise) throw new HttpError(500, "Empresa não encontrada após salvar.");
      const connected = m ? undefined : acceptReservedConnection(enterprise);
      return {
        message: "Espaço de trabalho salvo.",
        enterprise: toWireEnterprise(enterprise, "owner"),
        ...(connected ? { auto_accepted_connection: { partner_enterprise: { name: connected.partner.name }, chat_uuid: String(connected.chatId) } } : {}),
        seq,
      };
    },
  );

  app.post<{ Body: z.infer<typeof Invites> }>(
    "/onboarding/members/invite",
    { config: { access: owner, body: Invites } },
    async (request) => {
      const { user } = authOf(request);
      const { enterprise } = membershipOfRequest(request);
      const now = clock.now();
      const stamp = formatDate(now);
      const expires = formatDate(new Date(now.getTime() + INVITATION_DAYS * 86400_000));
      const sent: { uuid: string; email: string; role: EnterpriseRole }[] = [];
      const seq = db.transaction(() => {
        let last = 0;
        for (const { email, role } of new Map(request.body.invites.map((i) => [i.email, i])).values()) {
          const existing = userByEmail(db, email);
          if (existing && roleOf(db, enterprise.id, existing.id)) continue;
          const pending = pendingInvitationOf(db, enterprise.id, email);
          let id: number;
          let uuid: string;
          if (pending) {
            ({ id, uuid } = pending);
            renewInvitation(db, id, role, expires);
          } else {
            uuid = randomUUID();
            id = insertInvitation(db, stamp, { uuid, enterpriseId: enterprise.id, email, role, invitedBy: user.id, expiresAt: expires });
          }
          sent.push({ uuid, email, role });
          last = app.services.recordChange("invitations", id, pending ? "update" : "create", { uuid, email, role }, { enterpriseId: enterprise.id });
          const link = `${app.services.publicOrigin}${existing ? `/invite/${uuid}` : `/sign-up/invite/${uuid}`}`;
          mail.send({
            channel: "email",
            to: email,
            kind: "invitation",
            subject: `Convite para ${enterprise.name}`,
            text: `${user.name} convidou você para ${enterprise.name} no Vorn: ${link}`,
            link,
          });
        }
        completeStep(db, enterprise.id, "invite_member");
        return last;
      })();
      return { message: "Convites enviados.", data: sent, ...(seq ? { seq } : {}) };
    },
  );

  // The first environment with its stages; saving again edits the same environment.
  app.put<{ Body: z.infer<typeof EnvironmentForm> }>(
    "/onboarding/environment",
    { config: { access: owner, body: EnvironmentForm } },
    async (request) => {
      const { user } = authOf(request);
      const { enterprise } = membershipOfRequest(request);
      const { name, photo } = request.body;
      const envColor = colorOrNull(request.body.color);
      const stages = request.body.pipelines
        .map((p, i) => ({ name: p.name, sort: p.sort ?? i, photo: p.photo || null, color: colorOrNull(p.color) }))
        .filter((s) => s.name !== "")
        .sort((a, b) => a.sort - b.sort);
      // The page shows three default stages until the user edits them, and sends none then.
      const columns = stages.length ? stages : DEFAULT_STAGES.map((s, i) => ({ ...s, sort: i, photo: null }));

      const stamp = formatDate(clock.now());
      const { environmentId, created, seq } = db.transaction(() => {
        const scope = { enterpriseId: enterprise.id };
        const previous = onboardingOf(db, enterprise.id)?.environment_id;
        const existing = previous ? environmentById(db, previous) : undefined;
        let envId: number;
        let last: number;
        if (existing && !existing.deleted_at) {
          envId = existing.id;
          updateEnvironmentLook(db, envId, name, photo, envColor, stamp);
          last = app.services.recordChange("environments", envId, "update", { name, photo, color: envColor }, { ...scope, environmentId: envId });
        } else {
          envId = insertEnvironment(db, stamp, { enterpriseId: enterprise.id, name, photo, color: envColor, ownerId: user.id });
          last = app.services.recordChange("environments", envId, "create", { name, photo, color: envColor }, { ...scope, environmentId: envId });
        }
        // Stages are replaced only while no card sits in them; nothing of the user's is dropped.
        if (!environmentHasCards(db, envId)) {
          for (const old of pipelinesOf(db, envId)) {
            deletePipeline(db, old.id);
            last = app.services.recordChange("pipelines", old.id, "delete", { id: old.id }, { ...scope, environmentId: envId });
          }
          columns.forEach((c, i) => {
            const id = insertPipeline(db, stamp, { environmentId: envId, name: c.name, color: c.photo ? null : c.color, photo: c.photo, sort: i });
            const row = pipelinesOf(db, envId).find((p) => p.id === id);
            last = app.services.recordChange("pipelines", id, "create", row ? toWirePipeline(row) : { id }, { ...scope, environmentId: envId });
          });
        }
        completeStep(db, enterprise.id, "create_environment", envId);
        return { environmentId: envId, created: !existing, seq: last };
      })();
      const environment = environmentById(db, environmentId);
      if (!environment) throw new HttpError(500, "Ambiente não encontrado após salvar.");
      const answer = toWireEnvironment(environment, "owner");
      announceEnvironment(app, environment, created ? "environment.created" : "environment.updated", { environment: answer }, socketIdOf(request));
      const pipelines = pipelinesOf(db, environmentId).map(toWirePipeline);
      return { message: "Ambiente salvo.", data: { environment: answer, pipelines }, environment: answer, seq };
    },
  );

  app.post("/onboarding/complete", { config: { access: owner } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const seq = db.transaction(() => {
      finishOnboarding(db, enterprise.id, clock.now());
      return app.services.recordChange("onboardings", enterprise.id, "update", { completed: true }, { enterpriseId: enterprise.id });
    })();
    return { message: "Onboarding concluído.", ...statusAnswer(enterprise.id), seq };
  });
};
