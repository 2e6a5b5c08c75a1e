// The forms host: GET /f/{uuid} draws a published form and counts a view;
// POST /f/{uuid} checks the captcha and the fields, makes the card and sends
// the visitor to the form's success page.
import type { FastifyPluginAsync, FastifyReply } from "fastify";
import { formatDate } from "../dates.js";
import { LIMITS } from "../limiter.js";
import { recordView, type FormRow } from "../models/forms.js";
import { HttpError } from "../errors.js";
import { isUuid, normalizeUuid } from "../wire.js";
import { publicFields } from "./public-fields.js";
import { renderFormPage, renderMessagePage } from "./render.js";
import { createSubmissionCard, readSubmission, SubmissionError, submissionWriter } from "./submit-form.js";

type Uuid = { Params: { uuid: string } };

const isWebAddress = (text: string) => {
  try {
    const url = new URL(text);
    return url.protocol === "http:" || url.protocol === "https:";
  } catch {
    return false;
  }
};

/** The origins of the pages allowed to show the form in a frame; any page when none is listed. */
export function frameAncestors(embedUrls: string): string {
  let list: unknown;
  try {
    list = JSON.parse(embedUrls);
  } catch {
    list = [];
  }
  const origins = (Array.isArray(list) ? list : []).filter((u): u is string => typeof u === "string" && isWebAddress(u)).map((u) => new URL(u).origin);
  return origins.length > 0 ? [...new Set(origins)].join(" ") : "*";
}

export const publicFormRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, captcha, limiter } = app.services;
  const write = submissionWriter(app);

  /** A published form; drafts and unknown uuids are not found. */
  const publishedForm = (uuid: string): FormRow | undefined => {
    if (!isUuid(uuid)) return undefined;
    return db.prepare("SELECT * FROM forms WHERE uuid = ? AND status = 'published'").get(normalizeUuid(uuid)) as FormRow | undefined;
  };

  const send = (reply: FastifyReply, form: FormRow | undefined, status: number, html: string) =>
    reply
      .code(status)
      .header("Content-Type", "text/html; charset=utf-8")
      .header("Cache-Control", "no-store")
      .header("Content-Security-Policy", `default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; frame-ancestors ${form ? frameAncestors(form.embed_urls) : "'none'"}`)
      .send(html);

  const page = (form: FormRow, error?: string) =>
    renderFormPage({
      title: form.name,
      description: form.description,
      color: form.color ?? "#2563eb",
      dark: form.theme === "dark",
      styled: form.style === 1,
      action: `/f/${form.uuid}`,
      fields: publicFields(db, form),
      captchaToken: form.captcha ? captcha.issue(form.id) : null,
      ...(error ? { error } : {}),
    });

  const notFoundPage = (reply: FastifyReply) => send(reply, undefined, 404, renderMessagePage("Formulário não encontrado", "Este formulário não existe ou não está publicado."));

  app.get<Uuid>("/f/:uuid", { config: { access: "public" } }, async (request, reply) => {
    const form = publishedForm(request.params.uuid);
    if (!form) return notFoundPage(reply);
    recordView(db, form.id, formatDate(clock.now()));
    return send(reply, form, 200, page(form));
  });

  app.post<Uuid & { Body: Record<string, unknown> }>("/f/:uuid", { config: { access: "public" } }, async (request, reply) => {
    const form = publishedForm(request.params.uuid);
    if (!form) return notFoundPage(reply);
    const key = `${request.ip}\n${form.id}`;
    try {
      limiter.take([LIMITS.formSubmit, key]);
    } catch (error) {
      if (error instanceof HttpError) return send(reply, form, 429, page(form, LIMITS.formSubmit.message));
      throw error;
    }
    const body = request.body && typeof request.body === "object" ? request.body : {};
    if (form.captcha) {
      const token = typeof body.captcha_token === "string" ? body.captcha_token : "";
      const passed = await captcha.verify({ formId: form.id, provider: form.captcha_type, secret: form.private_token, token, remoteIp: request.ip });
      if (!passed) return send(reply, form, 422, page(form, "Não foi possível confirmar que você não é um robô. Tente novamente."));
    }
    const fields = publicFields(db, form);
    try {
      await createSubmissionCard(app, write, form, fields, readSubmission(fields, body));
    } catch (error) {
      if (error instanceof SubmissionError) return send(reply, form, 422, page(form, error.message));
      throw error;
    }
    // only an http(s) address of the form's own, else the service's success page
    const target = [form.success_url, form.link].find((url) => url && isWebAddress(url)) ?? `${app.services.publicOrigin}/form/success`;
    return reply.code(303).header("Location", target).send();
  });
};
