// A spreadsheet job as the page reads it, and its announcement on the
// company's channel. The job lists are the company staff's, so the events go
// only to the sockets of the company's owners and managers.
import type { FastifyInstance } from "fastify";
import type { Db } from "../db/database.js";
import { environmentById } from "../models/boards.js";
import { membershipOf, ROLE_RANK } from "../models/enterprises.js";
import type { SpreadsheetJobRow } from "../models/spreadsheet-jobs.js";
import type { Storage } from "../storage/index.js";

/** How long the address of a finished export works once handed out. */
export const DOWNLOAD_URL_SECONDS = 15 * 60;

export function toWireJob(db: Db, storage: Storage, job: SpreadsheetJobRow) {
  const environment = job.environment_id === null ? undefined : environmentById(db, job.environment_id);
  return {
    uuid: job.uuid,
    type: job.type,
    status: job.status,
    filename: job.filename,
    environment: environment && !environment.deleted_at ? { id: environment.id, uuid: environment.uuid, name: environment.name } : null,
    processed_rows: job.processed_rows,
    total_rows: job.total_rows,
    error_message: job.error_message,
    download_url: job.type === "export" && job.status === "done" && job.file_path ? storage.shortDownloadUrl(job.file_path, DOWNLOAD_URL_SECONDS) : null,
    created_at: job.created_at,
    updated_at: job.updated_at,
    finished_at: job.finished_at,
  };
}

/** Who may read a company's jobs: its owners and managers. */
export const readsJobs = (db: Db, enterpriseId: number, userId: number): boolean => {
  const membership = membershipOf(db, enterpriseId, userId);
  return membership !== undefined && ROLE_RANK[membership.role] >= ROLE_RANK.manager;
};

/** The job as it now stands, then its progress event, to every staff socket of the company (the starter's included). */
export function announceJob(app: FastifyInstance, job: SpreadsheetJobRow): void {
  const { db, storage, channels } = app.services;
  const channel = channels.enterprise(job.enterprise_id);
  const allowed = (userId: number) => readsJobs(db, job.enterprise_id, userId);
  const wire = toWireJob(db, storage, job);
  app.services.triggerFor(channel, "SpreadsheetJobUpdated", wire, allowed);
  app.services.triggerFor(
    channel,
    `spreadsheet.${job.type}.updated`,
    {
      uuid: job.uuid,
      status: job.status,
      filename: job.filename,
      error_message: job.error_message,
      processed_rows: job.processed_rows,
      total_rows: job.total_rows,
    },
    allowed,
  );
}
