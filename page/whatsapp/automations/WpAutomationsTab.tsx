import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { usePipelinesList } from "../../environments";
import { Button, Input, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, Spinner, Switch, Textarea, toast } from "../../core/ui";
import { wpErrorText } from "../api/wp-error-text";
import { whatsappKeys } from "../api/wp-keys";
import { whatsappService } from "../api/wp-service";
import { addAttempt, atLeastOne, AUTOMATION_TYPES, configOf, noReturnRefusal, readAutomations, type AutomationForms, type AutomationType, type NoReturnAction } from "./automation-forms";

type Id = string | number;

const TITLES: Record<AutomationType, [string, string, string, string]> = {
  out_of_hours: ["wpp_auto_out_of_hours_title", "Resposta fora do horário comercial", "wpp_auto_out_of_hours_desc", "Defina o horário de atendimento. Mensagens recebidas fora dele recebem uma resposta automática."],
  welcome: ["wpp_auto_welcome_title", "Mensagem de saudação", "wpp_auto_welcome_desc", "Envia uma saudação automática no primeiro contato de um novo cliente."],
  re_engagement: ["wpp_auto_reengagement_title", "Reengajamento de clientes", "wpp_auto_reengagement_desc", "Crie várias tentativas, cada uma com sua própria mensagem e intervalo de dias sem resposta."],
  absence: ["wpp_auto_absence_title", "Mensagem de ausência", "wpp_auto_absence_desc", "Quando o atendimento estiver ausente, avisa o cliente que logo será atendido."],
  no_return: ["wpp_auto_no_return_title", "Sem retorno do cliente", "wpp_auto_no_return_desc", "Quando o cliente deixa de responder por um período, envia uma mensagem, move o card de coluna, ou os dois."],
};
const WEEKDAYS = [
  ["wpp_weekday_sun", "Dom"],
  ["wpp_weekday_mon", "Seg"],
  ["wpp_weekday_tue", "Ter"],
  ["wpp_weekday_wed", "Qua"],
  ["wpp_weekday_thu", "Qui"],
  ["wpp_weekday_fri", "Sex"],
  ["wpp_weekday_sat", "Sáb"],
] as const;

/** The five automatic behaviours of a number, each switched on and configured on its own. */
export function WpAutomationsTab({ numberId, environmentId }: { numberId: Id; environmentId: Id | null }) {
  const { t } = useTranslation();
  const query = useQuery({ queryKey: whatsappKeys.automations(numberId), queryFn: () => whatsappService.getAutomations(numberId) });
  if (query.isPending) return <Spinner className="mx-auto size-6" />;
  return (
    <section className="flex flex-col gap-4">
      <div>
        <h2 className="text-lg font-semibold">{t("wpp_tab_automations", "Automações")}</h2>
        <p className="text-sm text-muted-foreground">
          {t("wpp_auto_subtitle", "Crie fluxos simples para responder seus clientes automaticamente. Ative os que fizerem sentido para o seu atendimento.")}
        </p>
      </div>
      {/* Read again, field by field over the defaults, whenever the list changes. */}
      <AutomationList key={JSON.stringify(query.data?.data ?? [])} numberId={numberId} environmentId={environmentId} list={query.data?.data ?? []} />
    </section>
  );
}

function AutomationList({ numberId, environmentId, list }: { numberId: Id; environmentId: Id | null; list: Parameters<typeof readAutomations>[0] }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const [stored] = useState(() => readAutomations(list, t));
  const [forms, setForms] = useState<AutomationForms>(stored.forms);
  const [enabled, setEnabled] = useState(stored.enabled);
  const [saving, setSaving] = useState<AutomationType | null>(null);
  const columns = usePipelinesList(environmentId);

  const send = async (type: AutomationType, on: boolean, config: Record<string, unknown>) => {
    setSaving(type);
    try {
      await whatsappService.updateAutomation(numberId, type, { enabled: on, config });
      toast.success(t("wpp_auto_saved", "Automação salva com sucesso"));
    } catch (error) {
      toast.error(wpErrorText(error) ?? t("wpp_auto_save_error", "Erro ao salvar automação"));
    } finally {
      setSaving(null);
    }
  };

  const checked = (type: AutomationType) => {
    if (type !== "no_return") return true;
    const refusal = noReturnRefusal(forms.no_return);
    if (refusal === "message") toast.error(t("wpp_auto_error_message_required", "Escreva a mensagem que será enviada ao cliente."));
    if (refusal === "column") toast.error(t("wpp_auto_error_column_required", "Escolha a coluna para onde o card será movido."));
    return refusal === null;
  };

  const toggle = (type: AutomationType, on: boolean) => {
    if (on) {
      if (!checked(type)) return;
      setEnabled((e) => ({ ...e, [type]: true }));
      void send(type, true, configOf(type, forms));
    } else {
      setEnabled((e) => ({ ...e, [type]: false }));
      setForms((f) => ({ ...f, [type]: stored.forms[type] }));
      void send(type, false, configOf(type, stored.forms));
    }
  };

  const save = (type: AutomationType) => {
    if (enabled[type] && !checked(type)) return;
    void send(type, enabled[type], configOf(type, forms)).then(() => client.invalidateQueries({ queryKey: whatsappKeys.automations(numberId) }));
  };

  const set = <T extends AutomationType>(type: T, change: Partial<AutomationForms[T]>) => setForms((f) => ({ ...f, [type]: { ...f[type], ...change } }));
  const messageField = (type: "welcome" | "absence" | "out_of_hours" | "no_return", label: string) => (
    <div className="flex flex-col gap-1.5">
      <Label htmlFor={`wp-auto-${type}-message`}>{label}</Label>
      <Textarea id={`wp-auto-${type}-message`} value={forms[type].message} maxLength={4096} onChange={(e) => set(type, { message: e.target.value })} />
    </div>
  );

  return (
    <ul className="flex flex-col gap-3">
      {AUTOMATION_TYPES.map((type) => {
        const [titleKey, title, descKey, desc] = TITLES[type];
        const name = t(titleKey, title);
        return (
          <li key={type} className="flex flex-col gap-3 rounded-lg border p-4" data-automation={type}>
            <div className="flex items-start justify-between gap-4">
              <div>
                <h3 className="font-medium">{name}</h3>
                <p className="text-sm text-muted-foreground">{t(descKey, desc)}</p>
              </div>
              <Switch checked={enabled[type]} disabled={saving === type} onCheckedChange={(on) => toggle(type, on)} aria-label={t("wpp_auto_enable_aria", "Ativar {{title}}", { title: name })} />
            </div>
            {type === "no_return" && stored.legacyNoReturn && (
              <p className="rounded-md bg-amber-100 p-2 text-sm text-amber-900" role="alert">
                {t("wpp_auto_legacy_warning", "Esta automação foi salva num formato antigo e está parada. Escolha o que ela deve fazer e salve de novo para voltar a rodar.")}
              </p>
            )}
            {enabled[type] && (
              <div className="flex flex-col gap-3">
                {type === "out_of_hours" && (
                  <>
                    <Label>{t("wpp_auto_business_hours", "Horário de atendimento")}</Label>
                    <div className="flex items-center gap-2">
                      <Input type="time" className="w-32" value={forms.out_of_hours.start} onChange={(e) => set("out_of_hours", { start: e.target.value })} />
                      <span>{t("wpp_auto_until", "até")}</span>
                      <Input type="time" className="w-32" value={forms.out_of_hours.end} onChange={(e) => set("out_of_hours", { end: e.target.value })} />
                    </div>
                    <Label>{t("wpp_auto_business_days", "Dias de atendimento")}</Label>
                    <div className="flex gap-1">
                      {WEEKDAYS.map(([key, label], index) => (
                        <Button
                          key={key}
                          size="sm"
                          variant={forms.out_of_hours.days[index] ? "default" : "outline"}
                          aria-pressed={forms.out_of_hours.days[index]}
                          onClick={() => set("out_of_hours", { days: forms.out_of_hours.days.map((day, i) => (i === index ? !day : day)) })}
                        >
                          {t(key, label)}
                        </Button>
                      ))}
                    </div>
                    {messageField("out_of_hours", t("wpp_auto_automatic_message", "Mensagem automática"))}
                  </>
                )}
                {(type === "welcome" || type === "absence") && messageField(type, t("wpp_auto_automatic_message", "Mensagem automática"))}
                {type === "re_engagement" && (
                  <>
                    {forms.re_engagement.steps.map((step, index) => (
                      <div key={step.localId} className="flex flex-col gap-2 rounded-md border p-3">
                        <div className="flex items-center justify-between">
                          <span className="text-sm font-medium">{t("wpp_auto_attempt", "Tentativa {{number}}", { number: index + 1 })}</span>
                          {forms.re_engagement.steps.length > 1 && (
                            <Button
                              size="sm"
                              variant="ghost"
                              aria-label={t("wpp_auto_remove_attempt", "Remover tentativa {{number}}", { number: index + 1 })}
                              onClick={() => set("re_engagement", { steps: forms.re_engagement.steps.filter((s) => s.localId !== step.localId) })}
                            >
                              ×
                            </Button>
                          )}
                        </div>
                        <div className="flex items-center gap-2 text-sm">
                          {t("wpp_auto_after", "Após")}
                          <Input
                            type="number"
                            min={1}
                            className="w-20"
                            aria-label={t("wpp_auto_days_without_reply", "dias sem resposta")}
                            value={step.days}
                            onChange={(e) => set("re_engagement", { steps: forms.re_engagement.steps.map((s) => (s.localId === step.localId ? { ...s, days: atLeastOne(e.target.value) } : s)) })}
                          />
                          {t("wpp_auto_days_without_reply", "dias sem resposta")}
                        </div>
                        <Textarea
                          value={step.message}
                          maxLength={4096}
                          onChange={(e) => set("re_engagement", { steps: forms.re_engagement.steps.map((s) => (s.localId === step.localId ? { ...s, message: e.target.value } : s)) })}
                        />
                      </div>
                    ))}
                    <Button variant="outline" size="sm" className="self-start" onClick={() => set("re_engagement", { steps: addAttempt(forms.re_engagement.steps) })}>
                      {t("wpp_auto_add_attempt", "Adicionar tentativa")}
                    </Button>
                  </>
                )}
                {type === "no_return" && (
                  <>
                    <Label>{t("wpp_auto_what_to_do", "O que fazer")}</Label>
                    <div className="flex gap-1" role="radiogroup">
                      {(
                        [
                          ["message_then_move", "wpp_auto_action_message_then_move", "Mensagem e mover"],
                          ["message", "wpp_auto_action_message", "Só mensagem"],
                          ["move", "wpp_auto_action_move", "Só mover card"],
                        ] as Array<[NoReturnAction, string, string]>
                      ).map(([action, key, label]) => (
                        <Button key={action} size="sm" role="radio" aria-checked={forms.no_return.action === action} variant={forms.no_return.action === action ? "default" : "outline"} onClick={() => set("no_return", { action })}>
                          {t(key, label)}
                        </Button>
                      ))}
                    </div>
                    <Label>{t("wpp_auto_when_no_return", "Quando considerar sem retorno")}</Label>
                    <div className="flex flex-wrap items-center gap-2 text-sm">
                      {t("wpp_auto_after", "Após")}
                      <Input type="number" min={1} className="w-20" value={forms.no_return.hours} onChange={(e) => set("no_return", { hours: atLeastOne(e.target.value) })} />
                      {t("wpp_auto_hours_and_at_least", "horas e ao menos")}
                      <Input type="number" min={1} className="w-20" value={forms.no_return.attempts} onChange={(e) => set("no_return", { attempts: atLeastOne(e.target.value) })} />
                      {t("wpp_auto_our_messages_unanswered", "mensagens nossas sem resposta")}
                    </div>
                    {forms.no_return.action !== "move" && messageField("no_return", t("wpp_auto_no_return_message", "Mensagem de sem retorno"))}
                    {forms.no_return.action !== "message" && (
                      <div className="flex flex-col gap-1.5">
                        <Label id="wp-auto-move-to">{t("wpp_auto_move_card_to", "Mover o card para")}</Label>
                        <Select
                          value={forms.no_return.pipeline_id === null ? "" : String(forms.no_return.pipeline_id)}
                          onValueChange={(value) => set("no_return", { pipeline_id: Number(value) })}
                          disabled={(columns.data ?? []).length === 0}
                        >
                          <SelectTrigger aria-labelledby="wp-auto-move-to">
                            <SelectValue
                              placeholder={
                                (columns.data ?? []).length === 0
                                  ? t("wpp_auto_no_columns", "Nenhuma coluna disponível neste ambiente")
                                  : t("wpp_auto_select_target_column", "Selecione a coluna de destino...")
                              }
                            />
                          </SelectTrigger>
                          <SelectContent>
                            {(columns.data ?? []).map((column) => (
                              <SelectItem key={column.id} value={String(column.id)}>
                                {column.name}
                              </SelectItem>
                            ))}
                          </SelectContent>
                        </Select>
                        <p className="text-xs text-muted-foreground">{t("wpp_auto_move_resolves_hint", "A conversa também é marcada como resolvida quando o card se move.")}</p>
                      </div>
                    )}
                    {forms.no_return.action === "message_then_move" && (
                      <div className="flex flex-wrap items-center gap-2 text-sm">
                        <Label>{t("wpp_auto_grace_label", "Espera antes de mover")}</Label>
                        {t("wpp_auto_grace_prefix", "Move o card se continuar sem resposta por mais")}
                        <Input type="number" min={1} className="w-20" value={forms.no_return.grace_hours} onChange={(e) => set("no_return", { grace_hours: atLeastOne(e.target.value) })} />
                        {t("wpp_auto_grace_suffix", "horas após a mensagem")}
                      </div>
                    )}
                  </>
                )}
                <Button className="self-end" onClick={() => save(type)} disabled={saving === type}>
                  {saving === type ? t("wpp_saving", "Salvando...") : t("wpp_auto_save", "Salvar")}
                </Button>
              </div>
            )}
          </li>
        );
      })}
    </ul>
  );
}
