import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import type { MultipartFile } from "@fastify/multipart";
import { authOf, checkMembership, requireAuth, scopeUuid } from "../auth/guards.js";
import { formatDate } from "../dates.js";
import { badRequest, HttpError, invalid, notFound } from "../errors.js";
import { environmentById, pipelinesOf, toWireEnvironment, toWirePipeline } from "../models/boards.js";
import {
  enterpriseById,
  enterpriseByUuid,
  isEnterpriseRole,
  lastCompany,
  roleOf,
  toWireEnterprise,
  type EnterpriseRole,
  type Membership,
} from "../models/enterprises.js";
import { INVITATION_DAYS } from "../models/invitations.js";
import { completeStep, finishOnboarding, onboardingOf, toWireStatus } from "../models/onboarding.js";
import { userByEmail } from "../models/users.js";
import { socketIdOf } from "../services.js";
import { asObject, isEmail, isUuid, normalizeEmail, optInt, optText, type WireObject } from "../wire.js";

const IMAGE_TYPES = new Set(["image/png", "image/jpeg", "image/gif", "image/webp"]);
const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;
const DEFAULT_STAGES = [
  { name: "Pendente", color: "#2563eb" },
  { name: "Em progresso", color: "#65a30d" },
  { name: "Concluído", color: "#e11d48" },
];

interface EnterpriseForm {
  name?: string;
  photo?: { mime: string; bytes: Buffer };
}

/** The workspace step's form: multipart (name, photo file) or JSON (name). */
async function readEnterpriseForm(request: FastifyRequest): Promise<EnterpriseForm> {
  if (!request.isMultipart()) return { name: optText(asObject(request.body), "name") || undefined };
  const form: EnterpriseForm = {};
  for await (const part of request.parts()) {
    if (part.type === "file") {
      const file = part as MultipartFile;
      const bytes = await file.toBuffer();
      if (file.fieldname !== "photo" || bytes.length === 0) continue;
      if (!IMAGE_TYPES.has(file.mimetype)) throw invalid({ photo: "A imagem deve ser PNG, JPG, GIF ou WebP." });
      form.photo = { mime: file.mimetype, bytes };
    } else if (part.fieldname === "name" && typeof part.value === "string" && part.value.trim()) {
      form.name = part.value.trim();
    }
  }
  return form;
}

export const onboardingRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail } = app.services;
  const auth = { preHandler: requireAuth };

  /** The scoped company (X-Enterprise-Id) with the caller's membership; undefined without a scope. */
  const scoped = (request: FastifyRequest, minRole?: EnterpriseRole): Membership | undefined => {
    const uuid = scopeUuid(request);
    if (!uuid) return undefined;
    const enterprise = isUuid(uuid) ? enterpriseByUuid(db, uuid) : undefined;
    if (!enterprise || enterprise.deleted_at) throw notFound("Empresa não encontrada.");
    return checkMembership(request, enterprise.id, minRole);
  };
  const requireScoped = (request: FastifyRequest): Membership => {
    const m = scoped(request, "owner");
    if (!m) throw badRequest("Cabeçalho X-Enterprise-Id ausente.");
    return m;
  };
  const statusAnswer = (enterpriseId: number) => toWireStatus(onboardingOf(db, enterpriseId), true);

  // Without a scope header: the user's last company, or the wizard's start when they have none.
  app.get("/onboarding/status", auth, async (request) => {
    const enterprise = scoped(request)?.enterprise ?? lastCompany(db, authOf(request).user);
    if (!enterprise) return toWireStatus(undefined, false);
    return { ...statusAnswer(enterprise.id), enterprise_id: enterprise.id, enterprise_uuid: enterprise.uuid };
  });

  // The workspace step: names the scoped company, or creates the user's new company when there is none in scope.
  app.put("/onboarding/enterprise", auth, async (request) => {
    const { user } = authOf(request);
    const m = scoped(request, "owner");
    const form = await readEnterpriseForm(request);
    if (form.name && form.name.length > 120) throw invalid({ name: "Nome muito longo." });
    if (!m && !form.name) throw invalid({ name: "Informe o nome do espaço de trabalho." });
    const now = clock.now();
    const stamp = formatDate(now);
    const { enterpriseId, seq } = db.transaction(() => {
      let photo: string | undefined;
      if (form.photo) {
        const fileUuid = randomUUID();
        db.prepare("INSERT INTO files (uuid, owner_user_id, mime, bytes, created_at) VALUES (?, ?, ?, ?, ?)").run(
          fileUuid,
          user.id,
          form.photo.mime,
          form.photo.bytes,
          stamp,
        );
        photo = `${app.services.publicOrigin}/api/files/${fileUuid}`;
      }
      if (m) {
        const id = m.enterprise.id;
        db.prepare("UPDATE enterprises SET name = COALESCE(?, name), photo = COALESCE(?, photo), updated_at = ? WHERE id = ?").run(
          form.name ?? null,
          photo ?? null,
          stamp,
          id,
        );
        completeStep(db, id, "update_enterprise");
        return { enterpriseId: id, seq: app.services.recordChange("enterprises", id, "update", { name: form.name, photo }, { enterpriseId: id }) };
      }
      const info = db
        .prepare(
          `INSERT INTO enterprises (uuid, name, photo, color, owner_id, created_at, updated_at)
           VALUES (?, ?, ?, '#5a1880', ?, ?, ?)`,
        )
        .run(randomUUID(), form.name, photo ?? null, user.id, stamp, stamp);
      const id = Number(info.lastInsertRowid);
      db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, 'owner', ?)").run(id, user.id, stamp);
      db.prepare("INSERT INTO onboardings (enterprise_id, stage) VALUES (?, 'update_enterprise')").run(id);
      completeStep(db, id, "update_enterprise");
      db.prepare("UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ?, updated_at = ? WHERE id = ?").run(id, id, stamp, user.id);
      return { enterpriseId: id, seq: app.services.recordChange("enterprises", id, "create", { id, name: form.name }, { enterpriseId: id }) };
    })();
    const enterprise = enterpriseById(db, enterpriseId);
    if (!enterprise) throw new HttpError(500, "Empresa não encontrada após salvar.");
    return { message: "Espaço de trabalho salvo.", enterprise: toWireEnterprise(enterprise, "owner"), seq };
  });

  app.post("/onboarding/members/invite", auth, async (request) => {
    const { user } = authOf(request);
    const { enterprise } = requireScoped(request);
    const list = asObject(request.body).invites;
    if (!Array.isArray(list) || list.length === 0) throw invalid({ invites: "Informe ao menos um convite." });
    if (list.length > 50) throw invalid({ invites: "No máximo 50 convites por vez." });
    const invites = list.map((entry, i) => {
      const o = asObject(entry);
      const email = normalizeEmail(optText(o, "email") ?? "");
      const role = optText(o, "role") ?? "member";
      if (!isEmail(email)) throw invalid({ [`invites.${i}.email`]: "E-mail inválido." });
      if (!isEnterpriseRole(role)) throw invalid({ [`invites.${i}.role`]: "Papel inválido." });
      return { email, role };
    });
    const now = clock.now();
    const stamp = formatDate(now);
    const expires = formatDate(new Date(now.getTime() + INVITATION_DAYS * 86400_000));
    const sent: { uuid: string; email: string; role: EnterpriseRole }[] = [];
    const seq = db.transaction(() => {
      let last = 0;
      for (const { email, role } of new Map(invites.map((i) => [i.email, i])).values()) {
        const existing = userByEmail(db, email);
        if (existing && roleOf(db, enterprise.id, existing.id)) continue;
        const pending = db
          .prepare("SELECT id, uuid FROM invitations WHERE enterprise_id = ? AND email = ? AND status = 'pending'")
          .get(enterprise.id, email) as { id: number; uuid: string } | undefined;
        let id: number;
        let uuid: string;
        if (pending) {
          ({ id, uuid } = pending);
          db.prepare("UPDATE invitations SET role = ?, expires_at = ? WHERE id = ?").run(role, expires, id);
        } else {
          uuid = randomUUID();
          id = Number(
            db
              .prepare(
                `INSERT INTO invitations (uuid, enterprise_id, email, role, invited_by, status, expires_at, created_at)
                 VALUES (?, ?, ?, ?, ?, 'pending', ?, ?)`,
              )
              .run(uuid, enterprise.id, email, role, user.id, expires, stamp).lastInsertRowid,
          );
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
  });

  // The first environment with its stages; saving again edits the same environment.
  app.put("/onboarding/environment", auth, async (request) => {
    const { user } = authOf(request);
    const { enterprise } = requireScoped(request);
    const body = asObject(request.body);
    const name = optText(body, "name") ?? "";
    if (!name) throw invalid({ name: "Digite o nome do seu ambiente de trabalho para continuar." });
    if (name.length > 120) throw invalid({ name: "Nome muito longo." });
    const color = optText(body, "color");
    const photo = (optText(body, "photo") ?? "").slice(0, 32);
    const rawStages = Array.isArray(body.pipelines) ? body.pipelines : [];
    const stages = rawStages
      .map((p, i) => {
        const o: WireObject = asObject(p);
        const stageColor = optText(o, "color");
        return {
          name: (optText(o, "name") ?? "").slice(0, 120),
          sort: optInt(o, "sort") ?? i,
          photo: (optText(o, "photo") ?? "").slice(0, 32) || null,
          color: stageColor && HEX_COLOR.test(stageColor) ? stageColor : null,
        };
      })
      .filter((s) => s.name !== "")
      .sort((a, b) => a.sort - b.sort);
    // The page shows three default stages until the user edits them, and sends none then.
    const columns = stages.length ? stages : DEFAULT_STAGES.map((s, i) => ({ ...s, sort: i, photo: null }));

    const now = clock.now();
    const stamp = formatDate(now);
    const { environmentId, created, seq } = db.transaction(() => {
      const scope = { enterpriseId: enterprise.id };
      const previous = onboardingOf(db, enterprise.id)?.environment_id;
      const existing = previous ? environmentById(db, previous) : undefined;
      let envId: number;
      let last: number;
      const envColor = color && HEX_COLOR.test(color) ? color : null;
      if (existing && !existing.deleted_at) {
        envId = existing.id;
        db.prepare("UPDATE environments SET name = ?, photo = ?, color = ?, updated_at = ? WHERE id = ?").run(name, photo, envColor, stamp, envId);
        last = app.services.recordChange("environments", envId, "update", { name, photo, color: envColor }, { ...scope, environmentId: envId });
      } else {
        envId = Number(
          db
            .prepare(
              `INSERT INTO environments (uuid, enterprise_id, name, photo, color, permission, user_id, created_at, updated_at)
               VALUES (?, ?, ?, ?, ?, 'public', ?, ?, ?)`,
            )
            .run(randomUUID(), enterprise.id, name, photo, envColor, user.id, stamp, stamp).lastInsertRowid,
        );
        db.prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, 'owner')").run(envId, user.id);
        last = app.services.recordChange("environments", envId, "create", { name, photo, color: envColor }, { ...scope, environmentId: envId });
      }
      const hasCards = db.prepare("SELECT 1 FROM card_pivots WHERE environment_id = ? LIMIT 1").get(envId) !== undefined;
      // Stages are replaced only while no card sits in them; nothing of the user's is dropped.
      if (!hasCards) {
        for (const old of pipelinesOf(db, envId)) {
          db.prepare("DELETE FROM pipelines WHERE id = ?").run(old.id);
          last = app.services.recordChange("pipelines", old.id, "delete", { id: old.id }, { ...scope, environmentId: envId });
        }
        columns.forEach((c, i) => {
          const id = Number(
            db
              .prepare(
                `INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at)
                 VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)`,
              )
              .run(randomUUID(), envId, c.name, c.photo ? null : c.color, c.photo, i, stamp, stamp).lastInsertRowid,
          );
          const row = pipelinesOf(db, envId).find((p) => p.id === id);
          last = app.services.recordChange("pipelines", id, "create", row ? toWirePipeline(row) : { id }, { ...scope, environmentId: envId });
        });
      }
      completeStep(db, enterprise.id, "create_environment", envId);
      return { environmentId: envId, created: !existing, seq: last };
    })();
    const environment = environmentById(db, environmentId);
    if (!environment) throw new HttpError(500, "Ambiente não encontrado após salvar.");
    const wire = toWireEnvironment(environment, "owner");
    app.services.trigger(
      app.services.channels.enterprise(enterprise.id),
      created ? "environment.created" : "environment.updated",
      { environment: wire },
      socketIdOf(request),
    );
    const pipelines = pipelinesOf(db, environmentId).map(toWirePipeline);
    return { message: "Ambiente salvo.", data: { environment: wire, pipelines }, environment: wire, seq };
  });

  app.post("/onboarding/complete", auth, async (request) => {
    const { enterprise } = requireScoped(request);
    const seq = db.transaction(() => {
      finishOnboarding(db, enterprise.id, clock.now());
      return app.services.recordChange("onboardings", enterprise.id, "update", { completed: true }, { enterpriseId: enterprise.id });
    })();
    return { message: "Onboarding concluído.", ...statusAnswer(enterprise.id), seq };
  });
};
