import type { FastifyPluginAsync, FastifyReply } from "fastify";
import { randomToken } from "../crypto.js";
import { z } from "zod";
import {
  configuredIdentity,
  isRegisteredRedirect,
  isValidChallenge,
  issueAuthorizationCode,
  offeredIdentities,
  redeemAuthorizationCode,
} from "../models/identity-provider.js";
import { normalizeEmail } from "../wire.js";

/** The authorisation request's fields; what is missing is refused by `validate` with the provider's own texts. */
const Authorize = z.object({
  client_id: z.string().default(""),
  redirect_uri: z.string().default(""),
  response_type: z.string().default("code"),
  code_challenge: z.string().default(""),
  code_challenge_method: z.string().default(""),
  state: z.string().max(512).default(""),
});
const Approval = Authorize.extend({ action: z.string().default(""), email: z.string().max(254).default("") });
const Token = z.object({
  grant_type: z.string().default(""),
  code: z.string().default(""),
  client_id: z.string().default(""),
  redirect_uri: z.string().default(""),
  code_verifier: z.string().default(""),
});
const open = { access: "public" } as const;

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c] ?? c);

interface AuthorizeParams {
  clientId: string;
  redirectUri: string;
  codeChallenge: string;
  state: string;
}

function page(reply: FastifyReply, status: number, title: string, body: string) {
  return reply
    .code(status)
    .header("Content-Type", "text/html; charset=utf-8")
    .header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'")
    .send(
      `<!doctype html><html lang="pt-BR"><head><meta charset="utf-8"><title>${escapeHtml(title)}</title>
<style>body{font-family:sans-serif;max-width:26rem;margin:3rem auto;padding:0 1rem;color:#202124}
button{padding:.6rem 1rem;margin:.25rem 0;width:100%;border:1px solid #dadce0;border-radius:6px;background:#fff;cursor:pointer;text-align:left}
button.primary{background:#1a73e8;color:#fff;text-align:center}input{width:100%;padding:.5rem;margin:.25rem 0 .75rem;box-sizing:border-box}</style>
</head><body><h1>${escapeHtml(title)}</h1>${body}</body></html>`,
    );
}

/**
 * Stand-in for Google's authorisation page and token endpoint, served at the
 * same paths on this host (the page's Google host setting points here).
 */
export const identityProviderRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, settings } = app.services;
  const configured = settings.idpIdentities.map(configuredIdentity);
  // Only the demo accounts, the configured ones and those a test added: nobody can sign in as an address they type.
  const identities = () => offeredIdentities(db, configured);

  /** Checks the request before anything is shown; a bad client or redirect is never redirected to. */
  const validate = (o: z.infer<typeof Authorize>): AuthorizeParams | string => {
    if (!settings.googleClientIds.includes(o.client_id)) return "client_id desconhecido.";
    if (!isRegisteredRedirect(o.redirect_uri)) return "redirect_uri não registrado para este cliente.";
    if (o.response_type !== "code") return "response_type deve ser code.";
    if (o.code_challenge_method !== "S256") return "code_challenge_method deve ser S256.";
    if (!isValidChallenge(o.code_challenge)) return "code_challenge inválido.";
    return { clientId: o.client_id, redirectUri: o.redirect_uri, codeChallenge: o.code_challenge, state: o.state };
  };

  const hidden = (p: AuthorizeParams) =>
    [
      ["client_id", p.clientId],
      ["redirect_uri", p.redirectUri],
      ["response_type", "code"],
      ["code_challenge", p.codeChallenge],
      ["code_challenge_method", "S256"],
      ["state", p.state],
    ]
      .map(([k, v]) => `<input type="hidden" name="${k}" value="${escapeHtml(v ?? "")}">`)
      .join("");

  const back = (p: AuthorizeParams, params: Record<string, string>) => {
    const url = new URL(p.redirectUri);
    for (const [k, v] of Object.entries({ ...params, state: p.state })) url.searchParams.set(k, v);
    return url.toString();
  };

  app.get<{ Querystring: z.infer<typeof Authorize> }>("/o/oauth2/v2/auth", { config: { ...open, query: Authorize } }, async (request, reply) => {
    const p = validate(request.query);
    if (typeof p === "string") return page(reply, 400, "Erro na solicitação", `<p>${escapeHtml(p)}</p>`);
    const accounts = identities()
      .map(
        (i) =>
          `<form method="post">${hidden(p)}<input type="hidden" name="email" value="${escapeHtml(i.email)}">` +
          `<button type="submit" name="action" value="approve">${escapeHtml(i.name)} &lt;${escapeHtml(i.email)}&gt;</button></form>`,
      )
      .join("");
    return page(
      reply,
      200,
      "Escolha uma conta",
      `${accounts}<form method="post">${hidden(p)}<button type="submit" name="action" value="deny">Cancelar</button></form>`,
    );
  });

  app.post<{ Body: z.infer<typeof Approval> }>("/o/oauth2/v2/auth", { config: { ...open, body: Approval } }, async (request, reply) => {
    const body = request.body;
    const p = validate(body);
    if (typeof p === "string") return page(reply, 400, "Erro na solicitação", `<p>${escapeHtml(p)}</p>`);
    if (body.action !== "approve") return reply.redirect(back(p, { error: "access_denied" }));
    const email = normalizeEmail(body.email);
    const identity = identities().find((i) => i.email === email);
    if (!identity) return page(reply, 400, "Conta desconhecida", "<p>Escolha uma das contas oferecidas.</p>");
    const code = issueAuthorizationCode(db, clock.now(), p, identity);
    return reply.redirect(back(p, { code }));
  });

  app.post<{ Body: z.infer<typeof Token> }>("/o/oauth2/token", { config: { ...open, body: Token } }, async (request, reply) => {
    const body = request.body;
    if (body.grant_type !== "authorization_code") return reply.code(400).send({ error: "unsupported_grant_type" });
    const result = redeemAuthorizationCode(db, clock.now(), {
      code: body.code,
      clientId: body.client_id,
      redirectUri: body.redirect_uri,
      codeVerifier: body.code_verifier,
    });
    if (!result.ok) return reply.code(400).send({ error: result.error });
    const { identity } = result;
    return {
      access_token: randomToken(32),
      token_type: "Bearer",
      expires_in: 3600,
      scope: "openid email profile",
      userinfo: { sub: identity.subject, email: identity.email, email_verified: true, name: identity.name },
    };
  });
};
