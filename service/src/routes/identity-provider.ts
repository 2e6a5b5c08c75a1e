import type { FastifyPluginAsync, FastifyReply } from "fastify";
import { randomToken } from "../crypto.js";
import {
  identityFor,
  isRegisteredRedirect,
  isValidChallenge,
  issueAuthorizationCode,
  knownIdentities,
  redeemAuthorizationCode,
} from "../idp/google.js";
import { asObject, isEmail, normalizeEmail, optText, type WireObject } from "../wire.js";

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

  /** Checks the request before anything is shown; a bad client or redirect is never redirected to. */
  const validate = (o: WireObject): AuthorizeParams | string => {
    const clientId = optText(o, "client_id") ?? "";
    const redirectUri = optText(o, "redirect_uri") ?? "";
    if (!settings.googleClientIds.includes(clientId)) return "client_id desconhecido.";
    if (!isRegisteredRedirect(redirectUri)) return "redirect_uri não registrado para este cliente.";
    if ((optText(o, "response_type") ?? "code") !== "code") return "response_type deve ser code.";
    if (optText(o, "code_challenge_method") !== "S256") return "code_challenge_method deve ser S256.";
    const codeChallenge = optText(o, "code_challenge") ?? "";
    if (!isValidChallenge(codeChallenge)) return "code_challenge inválido.";
    return { clientId, redirectUri, codeChallenge, state: optText(o, "state") ?? "" };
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

  app.get("/o/oauth2/v2/auth", async (request, reply) => {
    const p = validate(asObject(request.query));
    if (typeof p === "string") return page(reply, 400, "Erro na solicitação", `<p>${escapeHtml(p)}</p>`);
    const accounts = knownIdentities(db)
      .map(
        (i) =>
          `<form method="post">${hidden(p)}<input type="hidden" name="email" value="${escapeHtml(i.email)}">` +
          `<input type="hidden" name="name" value="${escapeHtml(i.name)}">` +
          `<button type="submit" name="action" value="approve">${escapeHtml(i.name)} &lt;${escapeHtml(i.email)}&gt;</button></form>`,
      )
      .join("");
    return page(
      reply,
      200,
      "Escolha uma conta",
      `${accounts}<form method="post">${hidden(p)}
<label>E-mail<input type="email" name="email" required></label>
<label>Nome<input type="text" name="name"></label>
<button class="primary" type="submit" name="action" value="approve">Continuar</button></form>
<form method="post">${hidden(p)}<button type="submit" name="action" value="deny">Cancelar</button></form>`,
    );
  });

  app.post("/o/oauth2/v2/auth", async (request, reply) => {
    const body = asObject(request.body);
    const p = validate(body);
    if (typeof p === "string") return page(reply, 400, "Erro na solicitação", `<p>${escapeHtml(p)}</p>`);
    if (optText(body, "action") !== "approve") return reply.redirect(back(p, { error: "access_denied" }));
    const email = normalizeEmail(optText(body, "email") ?? "");
    if (!isEmail(email)) return page(reply, 400, "E-mail inválido", "<p>Volte e informe um e-mail válido.</p>");
    const identity = identityFor(db, email, optText(body, "name") ?? "");
    const code = issueAuthorizationCode(db, clock.now(), p, identity);
    return reply.redirect(back(p, { code }));
  });

  app.post("/o/oauth2/token", async (request, reply) => {
    const body = asObject(request.body);
    if (optText(body, "grant_type") !== "authorization_code") return reply.code(400).send({ error: "unsupported_grant_type" });
    const result = redeemAuthorizationCode(db, clock.now(), {
      code: optText(body, "code") ?? "",
      clientId: optText(body, "client_id") ?? "",
      redirectUri: optText(body, "redirect_uri") ?? "",
      codeVerifier: optText(body, "code_verifier") ?? "",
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
