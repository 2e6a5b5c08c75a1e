import { useQuery } from "@tanstack/react-query";
import { motion } from "motion/react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { fetchPipelinesListQuery, useEnvironmentsQuery } from "../../environments";
import { EntityIcon } from "../ui/EntityIcon";
import { StepHeading } from "./builder-parts";
import type { StepProps } from "./step-props";

/** Step 1: the environment and the column that receive the cards. */
export function FormPipelineStep({ state, dispatch }: StepProps) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const environments = useEnvironmentsQuery(enterprise?.id).data ?? [];
  const columns = useQuery(fetchPipelinesListQuery(state.selectedEnvironmentId)).data ?? [];
  return (
    <section data-slot="form-pipeline-step">
      <StepHeading title={t("pipeline_and_column", "Pipeline e coluna")} description={t("step1_pipeline_description", "Escolha o ambiente e a coluna onde as respostas do formulário serão criadas.")} />
      <div className="flex max-w-md flex-col gap-5">
        <div className="flex flex-col gap-2">
          <Label htmlFor="form-environment">{t("select_an_environment", "Selecione um ambiente")}</Label>
          <Select
            value={state.selectedEnvironmentId === null ? "" : String(state.selectedEnvironmentId)}
            onValueChange={(value) => {
              dispatch({ type: "SET_SELECTED_ENVIRONMENT_ID", value: Number(value) });
              dispatch({ type: "SET_SELECTED_PIPELINE_ID", value: null });
            }}
          >
            <SelectTrigger id="form-environment" className="w-full" aria-label={t("select_an_environment", "Selecione um ambiente")}>
              <SelectValue placeholder={t("select_an_environment", "Selecione um ambiente")} />
            </SelectTrigger>
            <SelectContent>
              {environments.map((environment) => (
                <SelectItem key={environment.id} value={String(environment.id)}>
                  <EntityIcon name={environment.name} photo={environment.photo} color={environment.color} size="sm" shape="square" />
                  {environment.name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
        {state.selectedEnvironmentId !== null && (
          <motion.div key={state.selectedEnvironmentId} className="flex flex-col gap-2" initial={{ opacity: 0, y: 4 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.25 }}>
            <Label htmlFor="form-column">{t("select_an_column", "Selecione uma coluna")}</Label>
            <Select value={state.selectedPipelineId === null ? "" : String(state.selectedPipelineId)} onValueChange={(value) => dispatch({ type: "SET_SELECTED_PIPELINE_ID", value: Number(value) })}>
              <SelectTrigger id="form-column" className="w-full" aria-label={t("select_an_column", "Selecione uma coluna")}>
                <SelectValue placeholder={t("select_column_placeholder", "Selecione uma coluna")} />
              </SelectTrigger>
              <SelectContent>
                {columns.map((column) => (
                  <SelectItem key={column.id} value={String(column.id)}>
                    <EntityIcon name={column.name} photo={column.photo} color={column.color} size="sm" shape="square" />
                    {column.name}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </motion.div>
        )}
      </div>
    </section>
  );
}
