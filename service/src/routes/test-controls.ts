import type { FastifyPluginAsync } from "fastify";
import { currentSeq } from "../db/changes.js";
import { DEMO, resetToSeed } from "../db/seed.js";
import { formatDate } from "../dates.js";
import { badRequest } from "../errors.js";
import { tagChannel } from "../push/channels.js";
import { asObject, optInt, optText } from "../wire.js";

/**
 * Controls for end-to-end tests, mounted under /api/__test only when the
 * server runs with --test-mode. Later subsystems add their own controls here.
 */
export const testControlRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail, limiter, push, settings } = app.services;

  // What was "sent": codes and links by e-mail and WhatsApp, newest first.
  app.get("/mailbox", async (request) => ({ data: mail.list(optText(asObject(request.query), "to")) }));

  app.delete("/mailbox", async () => {
    mail.clear();
    return { message: "Caixa esvaziada." };
  });

  // Push an event as the API would; the channel name gets the deployment tag when it lacks it.
  app.post("/push", async (request) => {
    const body = asObject(request.body);
    const name = optText(body, "channel");
    const event = optText(body, "event");
    if (!name || !event) throw badRequest("channel e event são obrigatórios.");
    const channel = tagChannel(settings.deploymentTag, name);
    const except = optText(body, "except_socket_id");
    push.trigger(channel, event, body.data ?? {}, except);
    return { channel, delivered_to: push.subscribers(channel).filter((s) => s !== except).length };
  });

  // Which sockets hold a channel, so a test can wait until the page has subscribed.
  app.get("/push/subscribers", async (request) => {
    const name = optText(asObject(request.query), "channel");
    if (!name) throw badRequest("channel é obrigatório.");
    const channel = tagChannel(settings.deploymentTag, name);
    return { channel, socket_ids: push.subscribers(channel) };
  });

  // Drops every push connection, as a restart of the push server would; clients reconnect on their own.
  app.post("/push/restart", async () => ({ dropped: push.dropConnections() }));

  // Back to the demo data: database, mailbox, guess counters and clock.
  app.post("/reset", async () => {
    clock.reset();
    await resetToSeed(db, clock.now());
    mail.clear();
    limiter.clear();
    return { message: "Dados de demonstração restaurados.", seq: currentSeq(db) };
  });

  // Moves the service's clock forward (expiry of tokens, codes and invitations).
  app.post("/clock", async (request) => {
    const seconds = optInt(asObject(request.body), "advance_seconds");
    if (seconds === undefined || seconds < 0) throw badRequest("advance_seconds deve ser um inteiro positivo.");
    clock.advance(seconds);
    return { now: formatDate(clock.now()) };
  });

  // The documented demo data (accounts, company, invitation) for tests to refer to.
  app.get("/seed", async () => ({ data: DEMO }));
};
