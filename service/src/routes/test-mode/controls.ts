import { StandInCaptcha } from "../../public-forms/captcha.js";
import { clearPairingSessions } from "../whatsapp-pairing.js";
import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { currentSeq } from "../../models/changes.js";
import { DEMO, resetToSeed } from "../../db/seed.js";
import { seedDemoFiles } from "../../storage/demo-files.js";
import { clearPhonesWithoutAccount } from "../whatsapp-card-status.js";
import { seedWhatsappMedia } from "../../storage/demo-wp-media.js";
import { formatDate } from "../../dates.js";
import { insertLead } from "../../models/company-members.js";
import { enterpriseByUuid } from "../../models/enterprises.js";
import { addIdentity } from "../../models/identity-provider.js";
import { userByEmail } from "../../models/users.js";
import { tagChannel } from "../../push/channels.js";
import { wire } from "../../wire.js";
import { clearSendFailures } from "../whatsapp-provider.js";
import { deliverNotification } from "../notifications.js";
import { holdTemplateBuilds, releaseTemplateBuilds } from "../template-builds.js";

const open = { access: "public" } as const;
const Mailbox = z.object({ to: z.string().optional() });
const Push = z.object({
  channel: z.string().min(1, "channel e event são obrigatórios."),
  event: z.string().min(1, "channel e event são obrigatórios."),
  data: z.unknown().optional(),
  except_socket_id: z.string().optional(),
});
const Channel = z.object({ channel: z.string("channel é obrigatório.").min(1, "channel é obrigatório.") });
const Clock = z.object({ advance_seconds: wire.int().min(0, "advance_seconds deve ser um inteiro positivo.") });
const CaptchaSwitch = z.object({ refuse: z.boolean() });
const ClockAt = z.object({ at: wire.dateTime() });
const Lead = z.object({ enterprise_uuid: wire.uuid(), email: wire.email(), name: wire.text(120).default("Lead de teste") });
const Notice = z.object({
  email: wire.email(),
  enterprise_uuid: wire.uuid().optional(),
  notification_type: z.string().min(1),
  card_id: z.number().int().optional(),
  environment_id: z.number().int().optional(),
  chat_id: z.number().int().optional(),
  is_invite: z.boolean().optional(),
  context: z.record(z.string(), z.unknown()).default({}),
});
const Identity = z.object({ email: wire.email(), name: wire.text(120).optional() });

/**
 * Controls for end-to-end tests, mounted under /api/__test only when the
 * server runs with --test-mode. Later subsystems add their own controls here.
 */
export const testControlRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail, limiter, push, settings } = app.services;

  // What was "sent": codes and links by e-mail and WhatsApp, newest first.
  app.get<{ Querystring: z.infer<typeof Mailbox> }>("/mailbox", { config: { ...open, query: Mailbox } }, async (request) => ({
    data: mail.list(request.query.to),
  }));

  app.delete("/mailbox", { config: open }, async () => {
    mail.clear();
    return { message: "Caixa esvaziada." };
  });

  // Push an event as the API would; the channel name gets the deployment tag when it lacks it.
  app.post<{ Body: z.infer<typeof Push> }>("/push", { config: { ...open, body: Push } }, async (request) => {
    const { channel: name, event, data, except_socket_id: except } = request.body;
    const channel = tagChannel(settings.deploymentTag, name);
    push.trigger(channel, event, data ?? {}, except);
    return { channel, delivered_to: push.subscribers(channel).filter((s) => s !== except).length };
  });

  // A notification for someone, stored and pushed as the service's own events would.
  app.post<{ Body: z.infer<typeof Notice> }>("/notifications", { config: { ...open, body: Notice } }, async (request, reply) => {
    const body = request.body;
    const person = userByEmail(db, body.email);
    const company = body.enterprise_uuid ? enterpriseByUuid(db, body.enterprise_uuid) : undefined;
    if (!person) return reply.code(404).send({ message: "Usuário não encontrado." });
    const id = deliverNotification(app.services, {
      userId: person.id,
      enterpriseId: company?.id ?? null,
      type: body.notification_type,
      cardId: body.card_id,
      environmentId: body.environment_id,
      chatId: body.chat_id,
      isInvite: body.is_invite,
      context: body.context,
    });
    return reply.code(201).send({ id });
  });

  // Which sockets hold a channel, so a test can wait until the page has subscribed.
  app.get<{ Querystring: z.infer<typeof Channel> }>("/push/subscribers", { config: { ...open, query: Channel } }, async (request) => {
    const channel = tagChannel(settings.deploymentTag, request.query.channel);
    return { channel, socket_ids: push.subscribers(channel) };
  });

  // Holds the answers to subscriptions of a channel back (nothing reaches the socket meanwhile) until DELETE.
  app.post<{ Body: z.infer<typeof Channel> }>("/push/hold-subscriptions", { config: { ...open, body: Channel } }, async (request) => {
    const channel = tagChannel(settings.deploymentTag, request.body.channel);
    push.holdSubscriptions(channel);
    return { channel };
  });
  app.get<{ Querystring: z.infer<typeof Channel> }>("/push/hold-subscriptions", { config: { ...open, query: Channel } }, async (request) => {
    const channel = tagChannel(settings.deploymentTag, request.query.channel);
    return { channel, socket_ids: push.heldSubscribers(channel) };
  });
  app.delete("/push/hold-subscriptions", { config: open }, async () => ({ released: push.releaseSubscriptions() }));

  // Holds template builds back (a new template stays "processing") until DELETE runs them.
  app.post("/templates/hold-builds", { config: open }, async () => {
    holdTemplateBuilds(db);
    return { held: true };
  });
  app.delete("/templates/hold-builds", { config: open }, async () => ({ released: releaseTemplateBuilds(db) }));

  // Drops every push connection, as a restart of the push server would; clients reconnect on their own.
  app.post("/push/restart", { config: open }, async () => ({ dropped: push.dropConnections() }));

  // Back to the demo data: database, mailbox, guess and sending counters, clock.
  const standInCaptcha = () => {
    if (!(app.services.captcha instanceof StandInCaptcha)) throw new Error("the captcha is not the stand-in's");
    return app.services.captcha;
  };
  app.post("/reset", { config: open }, async () => {
    push.releaseSubscriptions();
    releaseTemplateBuilds(db);
    clock.reset();
    await resetToSeed(db, clock.now());
    await seedDemoFiles(db, app.services.storage, DEMO.users.owner.email, clock.now());
    await seedWhatsappMedia(db, app.services.storage);
    mail.clear();
    limiter.clear();
    app.services.storage.resetSwitches();
    clearSendFailures(app);
    clearPhonesWithoutAccount(app);
    standInCaptcha().refuseAll = false;
    clearPairingSessions(app);
    return { message: "Dados de demonstração restaurados.", seq: currentSeq(db) };
  });

  // The public forms' captcha refuses every token (a provider saying "robot") until told otherwise.
  app.post<{ Body: z.infer<typeof CaptchaSwitch> }>("/forms/captcha", { config: { ...open, body: CaptchaSwitch } }, async (request) => {
    standInCaptcha().refuseAll = request.body.refuse;
    return { refuse: request.body.refuse };
  });

  // Moves the service's clock forward (expiry of tokens, codes and invitations, the end of rate windows).
  app.post<{ Body: z.infer<typeof Clock> }>("/clock", { config: { ...open, body: Clock } }, async (request) => {
    clock.advance(request.body.advance_seconds);
    return { now: formatDate(clock.now()) };
  });

  // Puts the service's clock at a moment (UTC "yyyy-MM-dd HH:mm:ss"); recurrences due by then run at once.
  app.post<{ Body: z.infer<typeof ClockAt> }>("/clock/set", { config: { ...open, body: ClockAt } }, async (request) => {
    clock.set(new Date(`${request.body.at.replace(" ", "T")}Z`));
    return { now: formatDate(clock.now()) };
  });

  // A "Google account" the stand-in identity provider offers on its account page.
  app.post<{ Body: z.infer<typeof Identity> }>("/idp/identities", { config: { ...open, body: Identity } }, async (request, reply) => {
    const identity = addIdentity(db, request.body.email, request.body.name ?? "");
    return reply.code(201).send({ identity });
  });

  // A lead the person answers for, so that leaving the company asks to hand it over first.
  app.post<{ Body: z.infer<typeof Lead> }>("/leads", { config: { ...open, body: Lead } }, async (request, reply) => {
    const enterprise = enterpriseByUuid(db, request.body.enterprise_uuid);
    const person = userByEmail(db, request.body.email);
    if (!enterprise || !person) return reply.code(404).send({ message: "Empresa ou pessoa não encontrada." });
    return reply.code(201).send({ id: insertLead(db, enterprise.id, request.body.name, person.id, formatDate(clock.now())) });
  });

  // The documented demo data (accounts, company, invitation) for tests to refer to.
  app.get("/seed", { config: open }, async () => ({ data: DEMO }));
};
