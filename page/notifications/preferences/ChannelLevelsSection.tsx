import { Hash, Layers, Link2, MessageCircle, User } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui/button";
import {
  AlertDialog,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from "../../core/ui/alert-dialog";
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from "../../core/ui/disclosure";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui/select";
import { toast } from "../../core/ui/toast";
import { NotificationLevelBell } from "./NotificationLevelBell";
import type { ChannelRow, NotificationLevel } from "./preference-records";
import { useChatNotificationLevel, useNotificationChannels } from "./preferences-api";

const GROUPS: { type: string; key: string; label: string; icon: typeof Hash }[] = [
  { type: "environment", key: "notif_group_environments", label: "Ambientes", icon: Layers },
  { type: "channel", key: "notif_group_channels", label: "Canais", icon: Hash },
  { type: "connection", key: "notif_group_connections", label: "Vorn Connect", icon: Link2 },
  { type: "enterprise", key: "notif_group_enterprise", label: "Empresa", icon: MessageCircle },
  { type: "direct", key: "notif_group_directs", label: "Conversas Diretas", icon: User },
];
const kindOf = (type: string) => (type === "connection" ? "connect" : type);

function RowAvatar({ row, icon: Icon }: { row: ChannelRow; icon: typeof Hash }) {
  if (row.photo && (row.photo.includes("/") || row.photo.includes("http"))) return <img src={row.photo} alt="" className="size-7 rounded-full object-cover" />;
  if (row.photo) return <span className="flex size-7 items-center justify-center text-base">{row.photo}</span>;
  if (row.color) return <span className="m-2 size-3 rounded-full" style={{ background: row.color }} />;
  return <Icon className="m-1.5 size-4 text-muted-foreground" aria-hidden="true" />;
}

/** How much each chat notifies, grouped by kind, with one level applied to all. */
export function ChannelLevelsSection() {
  const { t } = useTranslation();
  const channels = useNotificationChannels();
  const setLevel = useChatNotificationLevel();
  const [bulk, setBulk] = useState<NotificationLevel>("all");
  const [busy, setBusy] = useState(false);
  const [confirm, setConfirm] = useState<ChannelRow[] | null>(null);
  const [applying, setApplying] = useState(false);
  const rows = useMemo(() => (channels.data?.pages ?? []).flatMap((page) => page.rows), [channels.data]);
  const levelText = (level: NotificationLevel) =>
    level === "all"
      ? t("notif_level_all", "Todas as mensagens")
      : `${t("notif_exception_custom", "Padrão personalizado")}, ${level === "none" ? t("notif_exception_silenced", "Silenciado") : t("notif_exception_mentions_only", "Apenas menções")}`;
  const levelLabel = (level: NotificationLevel) =>
    level === "all" ? t("chat_page.notifications.all", "Todas as mensagens") : level === "mentions" ? t("chat_page.notifications.mentions", "Apenas menções") : t("chat_page.notifications.mute_full", "Silenciar");
  const change = (row: ChannelRow, level: NotificationLevel) =>
    setLevel.mutate({ chatId: row.id, level }, { onError: () => toast.error(t("preferences_update_error", "Erro ao atualizar preferências")) });

  const applyAll = async (targets: ChannelRow[], level: NotificationLevel) => {
    const results = await Promise.allSettled(targets.map((row) => setLevel.mutateAsync({ chatId: row.id, level })));
    const ok = results.filter((r) => r.status === "fulfilled").length;
    const failed = results.length - ok;
    if (ok > 0) toast.success(t("notif_bulk_apply_success", { count: ok, defaultValue: "Nível aplicado a {{count}} canais/canal." }));
    if (failed > 0) toast.error(t("notif_bulk_apply_partial_error", { count: failed, defaultValue_one: "{{count}} canal não foi atualizado.", defaultValue_other: "{{count}} canais não foram atualizados." }));
  };

  const choose = async (level: NotificationLevel) => {
    setBulk(level);
    setBusy(true);
    try {
      let all = rows;
      let more = channels.hasNextPage;
      while (more) {
        const next = await channels.fetchNextPage();
        all = (next.data?.pages ?? []).flatMap((page) => page.rows);
        more = next.hasNextPage && !next.isError;
      }
      const targets = all.filter((row) => row.notification_level !== level);
      if (targets.length === 0) {
        toast.info(t("notif_bulk_apply_noop", "Todos os canais já estão nesse nível."));
        return;
      }
      if (new Set(all.map((row) => row.notification_level)).size === 1) await applyAll(targets, level);
      else setConfirm(targets);
    } finally {
      setBusy(false);
    }
  };

  if (channels.isLoading || rows.length === 0) return null;
  const firstOpen = GROUPS.find((g) => rows.some((r) => r.type === g.type))?.type;
  return (
    <section className="flex flex-col gap-3" aria-label={t("notif_exceptions_title", "Exceções aos padrões")}>
      <div>
        <h3 className="font-semibold">{t("notif_exceptions_title", "Exceções aos padrões")}</h3>
        <p className="text-sm text-muted-foreground">{t("notif_exceptions_subtitle", { count: rows.length, defaultValue_one: "{{count}} conversa com nível próprio", defaultValue_other: "{{count}} conversas com nível próprio" })}</p>
      </div>
      <label className="flex flex-col gap-1 text-sm">
        <span className="font-medium">{t("default_level_label", "Aplicar nível a todos os canais")}</span>
        <span className="text-muted-foreground">{t("default_level_description", "Escolher um nível já aplica em todas as conversas")}</span>
        <Select value={bulk} disabled={busy} onValueChange={(value) => void choose(value as NotificationLevel)}>
          <SelectTrigger className="w-64" aria-label={t("default_level_label", "Aplicar nível a todos os canais")}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {(["all", "mentions", "none"] as const).map((level) => (
              <SelectItem key={level} value={level}>
                {levelLabel(level)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </label>
      {GROUPS.map((group) => {
        const members = rows.filter((row) => row.type === group.type);
        if (members.length === 0) return null;
        return (
          <Collapsible key={group.type} defaultOpen={group.type === firstOpen} className="rounded-lg border">
            <CollapsibleTrigger className="w-full px-3 py-2 text-left text-sm font-medium">
              {t(group.key, group.label)} ({members.length})
            </CollapsibleTrigger>
            <CollapsibleContent>
              <ul className="flex flex-col divide-y">
                {members.map((row) => (
                  <li key={row.id} data-channel-id={row.id} className="flex items-center gap-3 px-3 py-2">
                    <RowAvatar row={row} icon={group.icon} />
                    <span className="min-w-0 flex-1">
                      <span className="block truncate text-sm">{row.title}</span>
                      <span className="block text-xs text-muted-foreground">{levelText(row.notification_level)}</span>
                    </span>
                    <NotificationLevelBell level={row.notification_level} kind={kindOf(row.type)} onLevelChange={(level) => change(row, level)} />
                  </li>
                ))}
              </ul>
            </CollapsibleContent>
          </Collapsible>
        );
      })}
      {channels.hasNextPage && (
        <Button variant="outline" size="sm" className="self-start" disabled={channels.isFetchingNextPage} onClick={() => void channels.fetchNextPage()}>
          {channels.isFetchingNextPage ? t("loading_more", "Carregando…") : t("notif_load_more", "Carregar mais")}
        </Button>
      )}
      <AlertDialog open={confirm !== null} onOpenChange={(open) => !applying && !open && setConfirm(null)}>
        <AlertDialogContent>
          <AlertDialogHeader>
            <AlertDialogTitle>{t("notif_bulk_confirm_title", "Alguns canais notificam de um jeito diferente")}</AlertDialogTitle>
            <AlertDialogDescription>
              {t("notif_bulk_confirm_description", {
                level: levelLabel(bulk),
                defaultValue:
                  "Esses canais não estão em \"{{level}}\" agora — cada um tem o próprio jeito de notificar. Quer colocar todos em \"{{level}}\", ou deixar cada um como está? Você também pode ajustar um por um abaixo.",
              })}
            </AlertDialogDescription>
          </AlertDialogHeader>
          <ul className="flex max-h-64 flex-col divide-y overflow-y-auto">
            {(confirm ?? []).map((row) => {
              const shown = rows.find((r) => r.id === row.id) ?? row;
              return (
                <li key={row.id} className="flex items-center gap-3 py-2">
                  <RowAvatar row={row} icon={GROUPS.find((g) => g.type === row.type)?.icon ?? Hash} />
                  <span className="min-w-0 flex-1 truncate text-sm">{row.title}</span>
                  <NotificationLevelBell level={shown.notification_level} kind={kindOf(row.type)} onLevelChange={(level) => change(row, level)} />
                </li>
              );
            })}
          </ul>
          <AlertDialogFooter>
            <Button variant="outline" disabled={applying} onClick={() => setConfirm(null)}>
              {t("notif_bulk_confirm_keep", "Manter exceções")}
            </Button>
            <Button
              disabled={applying}
              onClick={() => {
                setApplying(true);
                void applyAll(confirm ?? [], bulk).finally(() => {
                  setApplying(false);
                  setConfirm(null);
                });
              }}
            >
              {applying ? t("applying", "Aplicando…") : t("notif_bulk_confirm_apply_all", "Aplicar em todos")}
            </Button>
          </AlertDialogFooter>
        </AlertDialogContent>
      </AlertDialog>
    </section>
  );
}
