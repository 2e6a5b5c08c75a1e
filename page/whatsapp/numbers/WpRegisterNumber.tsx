import { useState } from "react";
import { useTranslation } from "react-i18next";
import { usePipelinesList } from "../../environments";
import { Button, Input, Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, toast } from "../../core/ui";
import { firstFieldError, wpErrorText } from "../api/wp-error-text";
import { useNumberMutations } from "../api/wp-number-mutations";
import type { WpNumber } from "../api/wp-records";
import { isEnvironmentTaken, type WpEnvironmentRef } from "./number-views";

/** The register view: a name, an environment that has no number yet and its column of new leads; the phone comes with the pairing. */
export function WpRegisterNumber({ environments, numbers, onDone, onCreated }: { environments: WpEnvironmentRef[]; numbers: WpNumber[]; onDone: () => void; onCreated: (id: string) => void }) {
  const { t } = useTranslation();
  const { create } = useNumberMutations();
  const [name, setName] = useState("");
  const [environmentId, setEnvironmentId] = useState("");
  const [pipelineId, setPipelineId] = useState("");
  const columns = usePipelinesList(environmentId || null);
  const ready = name.trim() !== "" && environmentId !== "" && pipelineId !== "";

  const submit = async () => {
    try {
      const answer = await create.mutateAsync({ name: name.trim(), phone_number: "", environment_id: Number(environmentId), default_pipeline_id: Number(pipelineId) });
      toast.success(t("wpp_number_created_scan_qr", "Número cadastrado! Escaneie o QR Code para conectar."));
      onCreated(String(answer.data.id));
    } catch (error) {
      toast.error(wpErrorText(error) ?? firstFieldError(error) ?? t("wpp_error_create_number", "Erro ao cadastrar número"));
    }
  };

  return (
    <section className="flex max-w-xl flex-col gap-4" aria-label={t("wpp_connect_account_title", "Conectar uma conta")}>
      <div className="flex items-start justify-between gap-2">
        <div>
          <h2 className="text-lg font-semibold">{t("wpp_connect_account_title", "Conectar uma conta")}</h2>
          <p className="text-sm text-muted-foreground">{t("wpp_connect_account_subtitle", "Informe os dados do número que deseja conectar ao Vorn.")}</p>
        </div>
        <Button variant="ghost" onClick={onDone}>
          {t("go_back", "Voltar")}
        </Button>
      </div>
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="wp-account-name">{t("account_name", "Nome da conta")}</Label>
        <Input id="wp-account-name" value={name} onChange={(e) => setName(e.target.value)} placeholder={t("wpp_account_name_placeholder", "Ex.: Atendimento Comercial")} maxLength={120} />
      </div>
      <div className="flex flex-col gap-1.5">
        <Label id="wp-environment-label">{t("environment_text_whatsapp", "Ambiente")}</Label>
        <Select
          value={environmentId}
          onValueChange={(value) => {
            setEnvironmentId(value);
            setPipelineId("");
          }}
        >
          <SelectTrigger aria-labelledby="wp-environment-label">
            <SelectValue placeholder={t("wpp_select_environment_placeholder", "Selecione um ambiente")} />
          </SelectTrigger>
          <SelectContent>
            {environments.map((env) => {
              const taken = isEnvironmentTaken(env, numbers);
              return (
                <SelectItem key={env.id} value={String(env.id)} disabled={taken}>
                  <span className={taken ? "line-through" : undefined}>{env.name}</span>
                  {taken && <span className="ml-2 text-xs text-muted-foreground">{t("wpp_environment_taken", "Já possui número vinculado")}</span>}
                </SelectItem>
              );
            })}
          </SelectContent>
        </Select>
        <p className="text-xs text-muted-foreground">{t("choose_environment_to_connect_the_number", "Escolha em qual ambiente este número será conectado.")}</p>
      </div>
      <div className="flex flex-col gap-1.5">
        <Label id="wp-column-label">{t("column_status", "Coluna/Status")}</Label>
        <Select value={pipelineId} onValueChange={setPipelineId} disabled={environmentId === ""}>
          <SelectTrigger aria-labelledby="wp-column-label">
            <SelectValue
              placeholder={environmentId === "" ? t("wpp_select_environment_first", "Selecione um ambiente primeiro") : t("wpp_select_pipeline_placeholder", "Selecione um funil")}
            />
          </SelectTrigger>
          <SelectContent>
            {(columns.data ?? []).map((column) => (
              <SelectItem key={column.id} value={String(column.id)}>
                <span className="mr-2 inline-block size-2.5 rounded-full" style={{ backgroundColor: column.color ?? "#a1a1aa" }} />
                {column.name}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <p className="text-xs text-muted-foreground">
          {t("define_pipeline_cards_created_automatically", "Define em qual pipeline os cards serão criados automaticamente ao iniciar uma nova conversa.")}
        </p>
      </div>
      <div className="flex justify-end gap-2">
        <Button variant="outline" onClick={onDone}>
          {t("cancel_action", "Cancelar")}
        </Button>
        <Button onClick={() => void submit()} disabled={!ready || create.isPending}>
          {create.isPending ? t("wpp_connecting", "Conectando...") : t("wpp_connect", "Conectar")}
        </Button>
      </div>
    </section>
  );
}
