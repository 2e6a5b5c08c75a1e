import { motion } from "motion/react";
import { Globe, Link2, Plus, ShieldCheck, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Checkbox, Input, Label, toast } from "../../core/ui";
import { formsHost, type CaptchaProvider } from "../model/wizard-state";
import { AddressInput, ChoiceCard, HintLabel, StepHeading } from "./builder-parts";
import type { StepProps } from "./step-props";

export const captchaProviders: readonly { id: number; title: string; type: CaptchaProvider }[] = [
  { id: 1, title: "Cloudflare", type: "cloudflare" },
  { id: 2, title: "Google reCaptcha", type: "google" },
];

/** Step 4: where the form is served and used, its success page, and the captcha. */
export function FormDomainStep({ state, dispatch, choices, setChoices }: StepProps) {
  const { t } = useTranslation();
  const host = formsHost();
  // checked without a provider asks for nothing and stores no captcha
  const [captchaOn, setCaptchaOn] = useState(choices.captchaProvider !== null);
  const useVorn = () => {
    dispatch({ type: "SET_IS_VORN_DOMAIN", value: true });
    dispatch({ type: "SET_DOMAIN_FORM", value: host });
  };
  const useOwn = () => {
    dispatch({ type: "SET_IS_VORN_DOMAIN", value: false });
    if (state.domainForm === host) dispatch({ type: "SET_DOMAIN_FORM", value: "" });
  };
  const addEmbed = () => {
    const url = state.currentEmbed_urls.trim();
    if (url === "") return;
    if (state.embed_urls.includes(url)) {
      toast.error(t("path_already_added", "Esta URL já foi adicionada."));
      return;
    }
    dispatch({ type: "SET_FORM_EMBED_URLS", value: [...state.embed_urls, url] });
    dispatch({ type: "SET_CURRENT_FORM_EMBED_URLS", value: "" });
  };
  const chooseProvider = (type: CaptchaProvider | null) => setChoices((current) => ({ ...current, captchaProvider: type, privateToken: "", publicToken: "", storedPrivateToken: false }));
  const successPage = (
    <div className="flex flex-col gap-2">
      <HintLabel
        icon={<Link2 />}
        text={t("success_page_text", "Página de sucesso")}
        tooltip={t("success_page_tooltip_text", "Informe o endereço completo da página para onde o visitante vai depois de enviar, como uma página de agradecimento.")}
        htmlFor="form-success-url"
      />
      <AddressInput id="form-success-url" value={state.urlForm} onChange={(value) => dispatch({ type: "SET_URL_FORM", value })} placeholder={t("add_redirect_page", "Adicione uma página de sucesso de redirecionamento...")} />
    </div>
  );
  const providerName = captchaProviders.find((p) => p.type === choices.captchaProvider)?.title ?? "";

  return (
    <section data-slot="form-domain-step" className="flex max-w-3xl flex-col gap-6">
      <StepHeading title={t("domain_text", "Domínio")} description={t("step4_safety_description", "Configure os domínios autorizados, página de sucesso e proteção contra bots.")} />
      <div role="radiogroup" className="grid gap-3 sm:grid-cols-2">
        <ChoiceCard selected={state.isVornDomain} onSelect={useVorn} label="Usar domínio do vorn">
          <p className="pr-6 font-semibold">Usar domínio do vorn</p>
          <p className="text-sm text-muted-foreground">Você poderá compartilhar o link do formulário usando o domínio da VORN, evitando o uso do seu próprio domínio.</p>
        </ChoiceCard>
        <ChoiceCard selected={!state.isVornDomain} onSelect={useOwn} label="Usar domínio próprio">
          <p className="pr-6 font-semibold">Usar domínio próprio</p>
          <p className="text-sm text-muted-foreground">Você poderá compartilhar o link do formulário usando o seu próprio domínio, evitando o uso do domínio da VORN.</p>
        </ChoiceCard>
      </div>

      {state.isVornDomain ? (
        <motion.div key="vorn" className="flex flex-col gap-4 overflow-hidden" initial={{ height: 0, opacity: 0 }} animate={{ height: "auto", opacity: 1 }} transition={{ duration: 0.25 }}>
          <label className="flex items-start gap-3">
            <Checkbox
              className="mt-0.5"
              checked={state.hasCustomSuccessPage}
              onCheckedChange={(checked) => {
                dispatch({ type: "SET_HAS_CUSTOM_SUCCESS_PAGE", value: checked === true });
                if (checked !== true) dispatch({ type: "SET_URL_FORM", value: "" });
              }}
            />
            <span>
              <span className="block text-sm font-medium">Deseja colocar uma página de sucesso própria?</span>
              <span className="block text-xs text-muted-foreground">Se ativo, você poderá redirecionar o usuário para uma URL customizada após o envio do formulário.</span>
            </span>
          </label>
          {state.hasCustomSuccessPage && successPage}
        </motion.div>
      ) : (
        <motion.div key="own" className="flex flex-col gap-4 overflow-hidden" initial={{ height: 0, opacity: 0 }} animate={{ height: "auto", opacity: 1 }} transition={{ duration: 0.25 }}>
          <div className="flex flex-col gap-2">
            <HintLabel
              icon={<Globe />}
              text={t("domain_text", "Domínio")}
              tooltip={t("domain_tooltip_text", "Informe só o domínio principal do site, sem www e sem https://. O formulário só recebe envios onde estiver instalado nesse domínio.")}
              htmlFor="form-domain"
            />
            <AddressInput id="form-domain" value={state.domainForm} onChange={(value) => dispatch({ type: "SET_DOMAIN_FORM", value })} placeholder={t("form_domain_placeholder", "Domínio para acessar o formulário...")} />
          </div>
          <div className="flex flex-col gap-2">
            <HintLabel icon={<Link2 />} text={t("form_urls", "Página do formulário")} tooltip={t("form_urls_tooltip_text", "Informe o endereço completo de cada página do site que mostra o formulário.")} htmlFor="form-embed-url" />
            <div className="flex items-center gap-2">
              <AddressInput id="form-embed-url" value={state.currentEmbed_urls} onChange={(value) => dispatch({ type: "SET_CURRENT_FORM_EMBED_URLS", value })} placeholder="meusite.com/contato" onEnter={addEmbed} />
              <Button size="icon-sm" aria-label="Adicionar URL" onClick={addEmbed}>
                <Plus />
              </Button>
            </div>
            {state.embed_urls.length > 0 && (
              <ul className="flex flex-wrap gap-2">
                {state.embed_urls.map((url) => (
                  <li key={url} data-slot="embed-url-chip" className="inline-flex items-center gap-1 rounded-full bg-muted px-3 py-1 text-xs">
                    {url}
                    <button type="button" aria-label="Remover URL" onClick={() => dispatch({ type: "SET_FORM_EMBED_URLS", value: state.embed_urls.filter((entry) => entry !== url) })}>
                      <X className="size-3" />
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </div>
          {successPage}
        </motion.div>
      )}

      <hr />
      <h3 className="font-display text-lg font-semibold">{t("safety_text", "Segurança")}</h3>
      <label className="flex items-start gap-3">
        <Checkbox className="mt-0.5" checked={captchaOn}
          onCheckedChange={(checked) => {
            setCaptchaOn(checked === true);
            if (checked !== true) chooseProvider(null);
          }}
        />
        <span>
          <span className="flex items-center gap-1.5 text-sm font-medium">
            <ShieldCheck className="size-4" />
            {t("captcha", "Captcha")}
          </span>
          <span className="block text-xs text-muted-foreground">{t("step4_captcha_description", "Habilite proteção contra bots no envio do formulário.")}</span>
        </span>
      </label>
      {captchaOn && (
        <div className="flex flex-col gap-4">
          <div role="radiogroup" className="grid gap-3 sm:grid-cols-2">
            {captchaProviders.map((provider) => (
              <ChoiceCard key={provider.id} selected={choices.captchaProvider === provider.type} onSelect={() => chooseProvider(provider.type)} label={provider.title}>
                <p className="flex items-center gap-2 pr-6 font-semibold">
                  <ShieldCheck className="size-6 text-primary" />
                  {provider.title}
                </p>
              </ChoiceCard>
            ))}
          </div>
          {choices.captchaProvider !== null && (
          <div className="grid gap-4 sm:grid-cols-2">
            <div className="flex flex-col gap-2">
              <Label htmlFor="captcha-private">{t("private_token", "Token privado")}</Label>
              <Input
                id="captcha-private"
                type="password"
                autoComplete="off"
                value={choices.privateToken}
                placeholder={choices.storedPrivateToken ? "••••••••" : `${t("private_token_generated_by", "Token privado gerado pelo")} ${providerName}...`}
                onChange={(event) => setChoices((current) => ({ ...current, privateToken: event.target.value }))}
              />
            </div>
            <div className="flex flex-col gap-2">
              <Label htmlFor="captcha-public">{t("public_token", "Token público")}</Label>
              <Input
                id="captcha-public"
                autoComplete="off"
                value={choices.publicToken}
                placeholder={`${t("public_token_generated_by", "Token público gerado pelo")} ${providerName}...`}
                onChange={(event) => setChoices((current) => ({ ...current, publicToken: event.target.value }))}
              />
            </div>
          </div>
          )}
        </div>
      )}
    </section>
  );
}
