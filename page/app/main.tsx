import "../core/theme/theme.css";
// Created once, in this order: push connection, HTTP client, query cache with
// its card index, local database with the cache persister, translations.
import "../core/push/push-client";
import "../core/api/api-client";
import "../core/query/query-client";
import "../core/query/persistence";
import "../core/translations/translations";
import { startPage } from "./start-page";

startPage();
