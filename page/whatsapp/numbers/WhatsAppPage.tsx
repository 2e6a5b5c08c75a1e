import { useQueryClient } from "@tanstack/react-query";
import { MessageCircle, RefreshCw } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useEnterpriseContext } from "../../companies";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { useCompanyChannel } from "../../core/push";
import { Badge, Button, LineTabs, LineTabsList, LineTabsTrigger, Spinner, toast, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { useEnvironmentsQuery } from "../../environments";
import { whatsappKeys } from "../api/wp-keys";
import { useWhatsAppNumbers } from "../api/wp-queries";
import { formatPhone } from "../phone/format-phone";
import { toNumberViews, type WpEnvironmentRef, type WpNumberView } from "./number-views";
import { WpAutomationsTab } from "../automations/WpAutomationsTab";
import { WpLeadsTab } from "../leads/WpLeadsTab";
import { WpReportsTab } from "../reports/WpReportsTab";
import { WpTemplatesTab } from "../templates/WpTemplatesTab";
import { WpNumberSettings } from "./WpNumberSettings";
import { WpQrConnectDialog } from "./WpQrConnectDialog";
import { WpRegisterNumber } from "./WpRegisterNumber";

type View = { kind: "list" } | { kind: "register" } | { kind: "manage"; id: string };
const TABS = [
  ["numbers", "wpp_tab_profile", "Perfil"],
  ["templates", "wpp_tab_templates", "Mensagens padrões"],
  ["automations", "wpp_tab_automations", "Automações"],
  ["contacts", "wpp_tab_contacts", "Contatos"],
  ["reports", "wpp_tab_reports", "Relatórios"],
] as const;
type Tab = (typeof TABS)[number][0];

/** /c/{uuid}/settings/whatsapp: the company's numbers, registering one, and managing one. */
export default function WhatsAppPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const numbers = useWhatsAppNumbers();
  const environments = useEnvironmentsQuery(enterprise?.id);
  const [view, setView] = useState<View>({ kind: "list" });
  const [tab, setTab] = useState<Tab>("numbers");
  const [qr, setQr] = useState<{ id: string; reconnect: boolean } | null>(null);
  const qrOpen = useRef(false);
  useEffect(() => {
    qrOpen.current = qr !== null;
  }, [qr]);

  const envs = useMemo(() => (environments.data ?? []) as WpEnvironmentRef[], [environments.data]);
  const views = useMemo(() => toNumberViews(numbers.data ?? [], envs), [numbers.data, envs]);
  const managed = view.kind === "manage" ? views.find((number) => number.id === view.id) : undefined;

  const onConnected = () => {
    void client.invalidateQueries({ queryKey: whatsappKeys.all });
    if (qrOpen.current) {
      setQr(null);
      toast.success(t("connected_whatsapp_successfully", "WhatsApp conectado com sucesso"));
    }
  };
  const onDisconnected = () => void client.invalidateQueries({ queryKey: whatsappKeys.all });
  // Company events come under their name with and without a leading dot.
  useCompanyChannel(enterprise?.id, {
    "wp.number.connected": onConnected,
    ".wp.number.connected": onConnected,
    "wp.number.disconnected": onDisconnected,
    ".wp.number.disconnected": onDisconnected,
  });

  // the settings pages' own head, level with the frame's edges
  const header = (subtitle?: ReactNode, action?: ReactNode) => <SettingsPageHero title="WhatsApp" subtitle={subtitle} action={action} className="-mx-6 -mt-6" />;

  let content;
  if (view.kind === "register") {
    content = (
      <WpRegisterNumber
        environments={envs}
        numbers={numbers.data ?? []}
        onDone={() => setView({ kind: "list" })}
        onCreated={(id) => {
          setView({ kind: "list" });
          setQr({ id, reconnect: false });
        }}
      />
    );
  } else if (managed) {
    const locked = managed.phone === "";
    const shown: Tab = locked ? "numbers" : tab;
    content = (
      <>
        {header(
          <div className="flex flex-wrap items-center gap-2 text-sm text-muted-foreground">
            <button type="button" className="underline-offset-2 hover:underline" onClick={() => setView({ kind: "list" })}>
              {t("wpp_back_to_numbers", "Voltar para todos os números")}
            </button>
            <span>·</span>
            <span>{managed.name}</span>
            {managed.phone && <span>{formatPhone(managed.phone)}</span>}
          </div>,
        )}
        <LineTabs value={shown} onValueChange={(value) => setTab(value as Tab)}>
          <LineTabsList>
            {TABS.map(([value, key, label]) =>
              locked && value !== "numbers" ? (
                <Tooltip key={value}>
                  <TooltipTrigger asChild>
                    <span>
                      <LineTabsTrigger value={value} disabled>
                        {t(key, label)}
                      </LineTabsTrigger>
                    </span>
                  </TooltipTrigger>
                  <TooltipContent>{t("wpp_tab_locked_tooltip", "Disponível depois que o número for conectado pela primeira vez.")}</TooltipContent>
                </Tooltip>
              ) : (
                <LineTabsTrigger key={value} value={value}>
                  {t(key, label)}
                </LineTabsTrigger>
              ),
            )}
          </LineTabsList>
        </LineTabs>
        {shown === "numbers" && (
          <section className="flex flex-col gap-4">
            <div>
              <h2 className="text-lg font-semibold">{t("wpp_tab_profile", "Perfil")}</h2>
              <p className="text-sm text-muted-foreground">{t("wpp_profile_subtitle", "Informações e atividade do número conectado.")}</p>
            </div>
            <div className="flex items-center gap-3 rounded-lg border p-4" data-testid="wp-number-profile">
              <MessageCircle className="size-8 text-emerald-600" />
              <div className="flex-1">
                <p className="font-medium">{managed.name}</p>
                <p className="text-sm text-muted-foreground" data-testid="wp-number-phone">
                  {formatPhone(managed.phone) || "—"}
                </p>
              </div>
              <StatusBadge number={managed} />
            </div>
            <WpNumberSettings account={managed} onReconnect={() => setQr({ id: managed.id, reconnect: true })} onDelete={() => setView({ kind: "list" })} />
          </section>
        )}
        {shown === "templates" && <WpTemplatesTab numberId={managed.id} />}
        {shown === "automations" && <WpAutomationsTab numberId={managed.id} environmentId={managed.environment?.id ?? null} />}
        {shown === "contacts" && <WpLeadsTab numberId={managed.id} environmentId={managed.environment?.id ?? null} environmentUuid={managed.environment?.uuid ?? null} />}
        {shown === "reports" && <WpReportsTab numberId={managed.id} environmentUuid={managed.environment?.uuid ?? null} />}
      </>
    );
  } else {
    content = (
      <>
        {header(undefined, <Button onClick={() => setView({ kind: "register" })}>{t("wpp_connect_number", "Conectar número")}</Button>)}
        <div className="rounded-lg border bg-emerald-50 p-6 dark:bg-emerald-950">
          <h2 className="text-lg font-semibold">{t("wpp_hero_title", "Conecte o WhatsApp da sua empresa")}</h2>
          <p className="text-sm text-muted-foreground">
            {t("wpp_hero_subtitle", "Agora você pode conectar o WhatsApp para aumentar suas vendas e organizar seus contatos em um só lugar.")}
          </p>
        </div>
        {numbers.isPending ? (
          <Spinner className="mx-auto size-6" />
        ) : views.length === 0 ? (
          <div className="flex flex-col items-center gap-2 rounded-lg border p-8 text-center">
            <h3 className="font-medium">{t("wpp_empty_title", "Nenhum número conectado")}</h3>
            <p className="max-w-md text-sm text-muted-foreground">
              {t("wpp_empty_subtitle", "Você ainda não conectou nenhum número de WhatsApp. Conecte um número para começar a receber mensagens e organizar seus contatos.")}
            </p>
            <Button onClick={() => setView({ kind: "register" })}>{t("wpp_connect_now", "Conectar Agora")}</Button>
          </div>
        ) : (
          <ul className="flex flex-col gap-2" aria-label={t("wpp_numbers_list", "Números")}>
            {views.map((number) => (
              <li key={number.id} className="flex flex-wrap items-center gap-3 rounded-lg border p-4" data-number-id={number.id}>
                <div className="min-w-40 flex-1">
                  <p className="font-medium">{number.name}</p>
                  <p className="text-sm text-muted-foreground">{formatPhone(number.phone) || "—"}</p>
                </div>
                <p className="flex items-center gap-2 text-sm">
                  {number.environment && <span className="size-2.5 rounded-full" style={{ backgroundColor: number.environment.color ?? "#a1a1aa" }} />}
                  {number.environment?.name ?? "—"}
                </p>
                <StatusBadge number={number} />
                {number.status !== "connected" && (
                  <Button variant="outline" size="sm" onClick={() => setQr({ id: number.id, reconnect: true })} aria-label={t("reconnect_text", "Reconectar")}>
                    <RefreshCw className="size-4" />
                  </Button>
                )}
                {number.status === "connected" && number.environment && (
                  <Button variant="outline" size="sm" onClick={() => void navigate(`/c/${enterprise?.uuid ?? ""}/e/${number.environment!.uuid}/whatsapp`)}>
                    {t("wpp_open_chat", "Abrir chat")}
                  </Button>
                )}
                <Button
                  size="sm"
                  onClick={() => {
                    setTab("numbers");
                    setView({ kind: "manage", id: number.id });
                  }}
                >
                  {t("wpp_manage", "Gerenciar")}
                </Button>
              </li>
            ))}
          </ul>
        )}
      </>
    );
  }

  return (
    <div className="flex flex-col gap-6 p-6" data-slot="whatsapp-settings-page">
      {content}
      {qr && <WpQrConnectDialog key={`${qr.id}-${qr.reconnect}`} id={qr.id} reconnect={qr.reconnect} onClose={() => setQr(null)} />}
    </div>
  );
}

function StatusBadge({ number }: { number: WpNumberView }) {
  const { t } = useTranslation();
  return number.status === "connected" ? (
    <Badge className="bg-emerald-600 text-white" data-testid="wp-number-status">
      {t("wpp_status_connected", "Conectado")}
    </Badge>
  ) : (
    <Badge variant="secondary" data-testid="wp-number-status">
      {t("wpp_status_disconnected", "Desconectado")}
    </Badge>
  );
}
