// ARPSWEEP's texts; the number is each one's string id.
#pragma once

#include <string_view>

namespace norvessa::discovery::arp::text {

constexpr std::string_view caption = " IP Hub Discovery ";                                    // 2000
constexpr std::string_view notIp = " (IPARPSWEEP-001) Specify an IP Address ";                // 2001
constexpr std::string_view noTranslator = " (IPARPSWEEP-002) Unable To Initialize XLTR ";     // 2002
constexpr std::string_view noDatabase = " (IPARPSWEEP-003) Unable To Open Device Database ";  // 2003
constexpr std::string_view totals = "Total Subnets:{}, Total Routers:{}";                     // 2004
constexpr std::string_view spawning = "Spawning Multiple Community String Utility";           // 2005
constexpr std::string_view interfacesFailed = "Interface Response For:{}  Failed";            // 2008
constexpr std::string_view interfaceLine = "Router:{}, Interface:{}, Number:{}";              // 2009
constexpr std::string_view addingSubnet = "Adding Subnet:{}  To Subnet List";                 // 2010
constexpr std::string_view addingRouter = "Adding Router:{} To Router List";                  // 2011
constexpr std::string_view tableRequest = "Req. For {} Entries, Router({}):{}, Table:{}  {}"; // 2012, 2013
constexpr std::string_view subnetLine = " Subnet:{}, Router:{}, Total Devices:{}, IF:{}, Table:{} "; // 2014
constexpr std::string_view deviceLine =
    "     {}. Device Addr:{}, Make:{}, Device:{:<5}, {:<5}, {}, {} "; // 2015
constexpr std::string_view ownMake = "QNDX";                          // 2016
constexpr std::string_view completed =
    "Completed Downloading Quandrix Devices From Router's ARP Cache "; // 2018
constexpr std::string_view completedWithLog =                          // 2019
    "Completed Downloading Quandrix Devices From Router's ARP Cache. Results Are Written To ARPSWEEP.LOG ";
constexpr std::string_view noIpStack = " (IPARPSWEEP-004) IP Stack Is Not Running. Cannot Continue"; // 2021
constexpr std::string_view noRouters = " (IPARPSWEEP-005) No Routers !!!";                           // 2022
constexpr std::string_view noSubnets = " (IPARPSWEEP-006) No Subnets !!!";                           // 2023
constexpr std::string_view askTressan = "Do You Want To Run Multiple Community String Utility?";     // 2024
constexpr std::string_view noTressan = " (IPARPSWEEP-007) Unable To Spawn TRESSAN Utility ";         // 2025
constexpr std::string_view tableRows = "Subnet:{}, Router:{}, Table:{}, Rows:{}";                    // no id
constexpr std::string_view tableCut = "Subnet:{}, Router:{}, Table:{}, cut short after {} rows";     // no id
constexpr std::string_view subnetCut = "The table of subnet {} was cut short after {} rows";         // no id
constexpr std::string_view subnetUnread = "The table of subnet {} could not be read";                // no id
constexpr std::string_view subnetNoRouter =
    "The table of subnet {} could not be read: no router that answered has an interface in it";     // no id
constexpr std::string_view interfacesCut = "Interface Response For:{} Cut Short";                   // no id
constexpr std::string_view switchesUnread = "The table of switches of switch {} could not be read"; // no id
constexpr std::string_view determining = "Determining Device Types For Subnet:{}";                  // 2026
constexpr std::string_view updatingSuite = "Updating Quandrix Database With subnet:{} devices";     // 2027
constexpr std::string_view updatingPlatform = "Updating Platform Database With subnet:{} devices";  // 2028

}
